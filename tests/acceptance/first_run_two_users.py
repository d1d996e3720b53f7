"""Two people on one installation, from outside: the real programs from one
read-only program folder, run by two users who differ only in their HOME
(nothing else of theirs is named in the environment), under an X server of
its own. Anna keeps an entry in her user library, saves a drawing, changes it
and is killed in her next session, so that her backup stays behind; Ben, who starts meanwhile and
after, is offered no recovery and sees no recent file and no entry of hers,
while Anna's next start offers her both. Each data folder then holds only its
owner's files, and the program folder is as it was.

Usage: first_run_two_users.py <program folder> <artefact folder>
Exit code 0: passed; 1: failed; 77: skipped (a tool is missing).
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from first_run import (FirstRun, Failure, Program, click, key, read_only_copy, require_tools,
                       set_writable, snapshot, under_own_x_server, window_named)


class User(Program):
    """Everything of the user's follows from HOME, as after a login."""

    def environment(self):
        env = super().environment()
        for name in ("ZORDRAW_REGISTRY", "XDG_CONFIG_HOME"):
            env.pop(name)
        return env


class Day(FirstRun):
    def main_window(self):
        window_named("^ZORDraw.*Diagram", 30)
        self.p.find("row", "Actuators")
        self.p.settled()

    def no_recovery_offered(self, shot):
        """No message box comes up after the start, for a while."""
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            if any(e["kind"] == "window" and not e["owner"] for e in self.p.entries()):
                self.shot(shot)
                raise Failure(f"{shot}: a message box came up at the start")
            time.sleep(0.1)

    def recent_files(self):
        """The File menu's recent files, as their items; the menu closed again."""
        items = self.recent_files_shown()
        key("Escape")
        return items

    def exit(self):
        self.menu("File", "NExit")
        code = self.p.wait_exit()
        if code != 0:
            raise Failure(f"File > Exit ended with code {code}")


def mentions(folder, text):
    """The files under folder whose bytes hold text."""
    needle = text.encode()
    found = []
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                if needle in f.read():
                    found.append(path)
    return found


def backups(user):
    folder = os.path.join(user.home, "Bak")
    return sorted(n for n in os.listdir(folder) if n.endswith(".zord")) if os.path.isdir(folder) else []


def two_users(folder, artefacts, work, people):
    program_folder_before = snapshot(folder)
    for name in ("anna", "ben"):
        os.makedirs(os.path.join(work, name))
        os.makedirs(os.path.join(artefacts, name), exist_ok=True)
        user = User(folder, os.path.join(work, name), os.path.join(artefacts, name))
        people[name] = Day(user, os.path.join(artefacts, name), os.path.join(work, name))
    anna, ben = people["anna"], people["ben"]

    # Anna's day: an entry in her user library, a drawing saved; then another
    # drawing, changed when she is killed.
    anna.keep_in_user_library("symbol_tool.log")
    anna.menu("File", "NExit")
    anna.p.wait_exit()
    saved = os.path.join(anna.out, "Anna.zord")
    for session in ("saved", "changed"):
        anna.start_past_splash(f"drawing {session}.log")
        anna.main_window()
        anna.open_class("Actuators", "Cylinders", "Standard cylinders")
        x, y, w, h = anna.p.find("sheet", "Diagram1-Diagram")
        anna.drop_symbol("Double-acting cylinder", (x + w // 3, y + h // 3))
        anna.shot(f"1_{session}")
        if session == "saved":
            click(anna.p.find("widget", "TbtnSave"))
            anna.choose_file(saved)
            window_named(saved)
            anna.exit()

    # Ben starts while Anna works, and again after she is killed.
    for turn in ("while Anna works", "after Anna was killed"):
        if turn.startswith("after"):
            anna.p.process.send_signal(signal.SIGKILL)
            anna.p.process.wait()
            if not backups(anna.p):
                raise Failure("Anna's backup did not stay behind")
        ben.start_past_splash(f"drawing {turn}.log")
        ben.main_window()
        ben.no_recovery_offered(f"offered {turn}")
        if ben.recent_files():
            raise Failure(f"Ben's File menu lists recent files {turn}")
        ben.user_library_in_drawing_program(f"user library {turn}", entries=0)
        ben.shot(f"ben {turn}")
        ben.exit()

    # Anna's next start offers what she left, and lists her drawing.
    anna.start_past_splash("drawing_again.log")
    anna.message_box()
    time.sleep(0.5)
    anna.shot("2_offered")
    key("Escape")  # Cancel: not opened, kept aside
    anna.main_window()
    if not anna.recent_files():
        raise Failure("Anna's File menu lists no recent files")
    anna.user_library_in_drawing_program("3_user_library")
    anna.exit()

    # Each data folder holds its owner's files only.
    for owner, other in ((anna, ben), (ben, anna)):
        leaked = mentions(owner.p.user, other.p.user)
        if leaked:
            raise Failure(f"{owner.p.user} holds files that name {other.p.user}: {leaked[:5]}")
    if backups(ben.p) or mentions(ben.p.user, "Anna.zord"):
        raise Failure(f"Ben's data folder holds Anna's backup or drawing: {backups(ben.p)}")
    if not mentions(anna.p.home, saved):
        raise Failure("Anna's data folder does not name her drawing")
    after = snapshot(folder)
    if after != program_folder_before:
        changed = sorted(set(after.items()) ^ set(program_folder_before.items()))
        raise Failure(f"the program folder was written to: {changed[:5]}")


def main():
    require_tools()
    under_own_x_server()
    folder, artefacts = (os.path.abspath(a) for a in sys.argv[1:])
    os.makedirs(artefacts, exist_ok=True)
    work = tempfile.mkdtemp(prefix="zor_two_users_")
    read_only_copy(folder, os.path.join(work, "program"))
    people = {}
    try:
        two_users(os.path.join(work, "program"), artefacts, work, people)
    except Failure as failure:
        print(f"FAIL: {failure}")
        subprocess.run(["import", "-window", "root", os.path.join(artefacts, "two_users_failure.png")])
        return 1
    finally:
        for day in people.values():
            day.p.kill()
        set_writable(work, True)
        shutil.rmtree(work, ignore_errors=True)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
