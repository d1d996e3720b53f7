"""A new user's first run of the drawing program, from outside: the real
program under an X server of its own, from a fresh data folder, registry,
HOME and XDG_CONFIG_HOME, driven with real pointer and key events through
xdotool. Where a widget is, the program says in the file ZOR_TEST_GEOMETRY
names; nothing inside the program moves the pointer or calls a command.

The program folder is run as a user meets it: from a read-only copy (or, with
--installed <prefix>, as installed there, checking that nothing under the
prefix changes), with a fresh HOME whose data folder the program lays out
itself from the program folder's pristine copy.

Usage: first_run.py <program folder> <artefact folder> [--via-run-script <source folder>]
                    [--installed <prefix>]
Screenshots of each step, the figures and the program's output go to the
artefact folder. Exit code 0: passed; 1: failed; 77: skipped (a tool is missing).
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCREEN = "1600x1000x24"
SKIP = 77


class Failure(Exception):
    pass


def require_tools():
    for tool in ("xvfb-run", "xdotool", "import"):
        if not shutil.which(tool):
            print(f"SKIP: {tool} is missing (scripts/setup.sh installs it)")
            sys.exit(SKIP)
    try:
        import PIL  # noqa: F401  the screenshots' checks
    except ImportError:
        print("SKIP: /usr/bin/python3 lacks PIL (Debian package python3-pil; scripts/setup.sh installs it)")
        sys.exit(SKIP)


def under_own_x_server():
    """Runs this script again under xvfb-run, once."""
    if os.environ.get("ZOR_FIRST_RUN_UNDER_X"):
        return
    env = dict(os.environ, ZOR_FIRST_RUN_UNDER_X="1")
    # -noreset: the server would otherwise reset as its last client leaves and
    # drop a program that is still connecting.
    command = ["xvfb-run", "-a", "-s", f"-screen 0 {SCREEN} -noreset", "/usr/bin/python3"] + sys.argv
    sys.exit(subprocess.run(command, env=env).returncode)


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True).stdout.strip()


class Program:
    """The program in a fresh data folder, its output in the work folder."""

    def __init__(self, folder, work, artefacts, via_script=None, watched=None):
        self.folder, self.work, self.artefacts = folder, work, artefacts
        # What the program must never write: the program folder, or all an installation put in place.
        self.watched = watched or folder
        self.user = os.path.join(work, "user")
        # The data folder the program makes for a user without ZORDRAW_HOME or XDG_DATA_HOME.
        self.home = os.path.join(self.user, ".local", "share", "ZORDraw")
        self.geometry_file = os.path.join(work, "geometry.json")
        self.via_script = via_script and os.path.abspath(via_script)
        self.process = None
        self.started = None
        self.peak_kb = 0

    def fresh_user(self):
        """A new user: an empty HOME, in which the program lays out its own data folder."""
        shutil.rmtree(self.user, ignore_errors=True)

    def environment(self):
        env = {k: v for k, v in os.environ.items()
               if k not in ("QT_QPA_PLATFORM", "ZORDRAW_HOME", "XDG_DATA_HOME")}
        for name in ("user", "config", "runtime"):
            os.makedirs(os.path.join(self.work, name), mode=0o700, exist_ok=True)
        env.update(ZORDRAW_REGISTRY=os.path.join(self.work, "registry.reg"),
                   HOME=self.user, XDG_CONFIG_HOME=os.path.join(self.work, "config"),
                   XDG_RUNTIME_DIR=os.path.join(self.work, "runtime"), ZOR_TEST_GEOMETRY=self.geometry_file)
        return env

    def start(self, log_name, program="ZORDraw"):
        if os.path.exists(self.geometry_file):
            os.remove(self.geometry_file)
        if self.via_script:
            command = ["bash", os.path.join(self.via_script, "scripts", "run.sh")]
        else:
            command = [os.path.join(self.folder, program)]
        self.log = open(os.path.join(self.artefacts, log_name), "w")
        self.started = time.monotonic()
        # From the work folder: a file named without a folder lands there, not in the caller's.
        self.process = subprocess.Popen(command, env=self.environment(), stdout=self.log, stderr=subprocess.STDOUT,
                                        cwd=self.work)

    def sample_memory(self):
        try:
            with open(f"/proc/{self.process.pid}/status") as status:
                for line in status:
                    if line.startswith("VmHWM:"):
                        self.peak_kb = max(self.peak_kb, int(line.split()[1]))
        except OSError:
            pass

    def wait_exit(self, seconds=20):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()

    # Where things are, as the program last wrote it.
    def entries(self):
        try:
            with open(self.geometry_file) as f:
                return json.load(f)
        except (OSError, ValueError):
            return []

    def find(self, kind, name, window=None, seconds=10, poll=0.05):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise Failure(f"the program ended (code {self.process.returncode}) while waiting for {kind} {name}")
            for e in self.entries():
                if e["kind"] == kind and e["name"] == name and (window is None or window in e["window"]):
                    x, y, w, h = e["rect"]
                    if w > 0 and h > 0:
                        return e["rect"]
            time.sleep(poll)
        raise Failure(f"no {kind} {name!r} on the screen")

    def settled(self, seconds=10, still=0.6):
        """Waits until the program's windows stop moving: a window shows before its last layout."""
        deadline = time.monotonic() + seconds
        last, since = None, time.monotonic()
        while time.monotonic() < deadline:
            now = self.entries()
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= still:
                return
            time.sleep(0.05)
        raise Failure("the windows did not settle")

    def gone(self, kind, name, seconds=10):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if not any(e["kind"] == kind and e["name"] == name for e in self.entries()):
                return
            time.sleep(0.05)
        raise Failure(f"{kind} {name!r} is still there")


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def click(rect_or_point, button=1):
    x, y = centre(rect_or_point) if len(rect_or_point) == 4 else rect_or_point
    xdotool("mousemove", x, y, "sleep", 0.15, "click", button)
    time.sleep(0.15)


def drag(a, b, steps=12):
    """Presses at a, moves to b in steps as a hand does, releases."""
    xdotool("mousemove", a[0], a[1], "sleep", 0.1, "mousedown", 1)
    for i in range(1, steps + 1):
        xdotool("mousemove", a[0] + (b[0] - a[0]) * i // steps, a[1] + (b[1] - a[1]) * i // steps, "sleep", 0.04)
    xdotool("sleep", 0.2, "mouseup", 1)
    time.sleep(0.3)


def slow_drag(a, b):
    """Held still a moment before moving, as a hand starts a drag out of a list."""
    xdotool("mousemove", a[0], a[1], "sleep", 0.3, "mousedown", 1, "sleep", 0.3)
    drag_steps = 30
    for i in range(1, drag_steps + 1):
        xdotool("mousemove", a[0] + (b[0] - a[0]) * i // drag_steps, a[1] + (b[1] - a[1]) * i // drag_steps,
                "sleep", 0.05)
    xdotool("sleep", 0.5, "mouseup", 1)
    time.sleep(0.3)


def key(*keys):
    xdotool("key", "--clearmodifiers", *keys)
    time.sleep(0.15)


def type_text(text):
    xdotool("type", "--delay", 10, text)
    time.sleep(0.1)


def focused(title, seconds=10, pattern=None):
    """Waits until the window of that title (or one whose title matches the
    pattern) has the keyboard: a window is shown before the X server maps it
    and gives it the focus, and keys typed meanwhile go elsewhere."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        ids = xdotool("search", "--onlyvisible", "--name", "^" + (pattern or re.escape(title)) + "$").split()
        if xdotool("getwindowfocus", "-f") in ids:
            return
        time.sleep(0.05)
    raise Failure(f"the window {title!r} did not get the keyboard")


def question_focused():
    """The question after agreeing has the keyboard; it is titled in the
    language the agreement is shown in, English or German here."""
    focused("Confirm", pattern="(Confirm|Bestätigung)")


def window_named(name, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = xdotool("search", "--onlyvisible", "--name", name)
        if found:
            return found.split()[0]
        time.sleep(0.05)
    raise Failure(f"no window named {name!r}")


class Run:
    def __init__(self, program, artefacts, out):
        self.p = program
        self.artefacts = artefacts
        self.out = out
        self.times = {}
        self.shots = {}

    def shot(self, name):
        path = os.path.join(self.artefacts, f"first_run_{name}.png")
        subprocess.run(["import", "-window", "root", path], check=True)
        self.shots[name] = path
        return path

    def step(self, name, action):
        begun = time.monotonic()
        action()
        self.p.sample_memory()
        self.times[name] = time.monotonic() - begun
        self.shot(name)

    # Pictures of the screen, as PIL images when PIL is there.
    def picture(self, name):
        from PIL import Image
        return Image.open(self.shots[name]).convert("RGB")


def sheet_differs(before, after, rect):
    x, y, w, h = rect
    box = (x, y, x + w, y + h)
    a, b = before.crop(box), after.crop(box)
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if p != q)

MM = 96 / 25.4  # screen pixels per millimetre at 100 %
# Where the ports lie from the point a symbol is dropped at, in millimetres (y up).
CYLINDER_PORT_A = (-20, -10)
VALVE_PORT_4 = (5, 15)


def port_near(picture, expected, reach=14):
    """The centre of the port mark (blue) nearest the expected pixel, else the pixel itself."""
    ex, ey = expected
    best = None
    for y in range(ey - reach, ey + reach + 1):
        for x in range(ex - reach, ex + reach + 1):
            r, g, b = picture.getpixel((x, y))
            if b > 140 and r < 90 and g < 90:
                d = (x - ex) ** 2 + (y - ey) ** 2
                if best is None or d < best[0]:
                    best = (d, x, y)
    if best is None:
        return expected
    # The mark is a small cross: its centre is the mean of the blue pixels close to the nearest one.
    _, bx, by = best
    xs, ys = [], []
    for y in range(by - 3, by + 4):
        for x in range(bx - 3, bx + 4):
            r, g, b = picture.getpixel((x, y))
            if b > 140 and r < 90 and g < 90:
                xs.append(x)
                ys.append(y)
    return round(sum(xs) / len(xs)), round(sum(ys) / len(ys))


class FirstRun(Run):
    def __init__(self, program, artefacts, work):
        super().__init__(program, artefacts, os.path.join(work, "out"))
        os.makedirs(self.out)
        self.figures = {}

    def all(self):
        self.program_folder_before = snapshot(self.p.watched)
        self.p.fresh_user()
        self.p.start("first_run_program.log")
        self.step("1_start", self.start)
        self.step("2_cylinder", self.cylinder)
        self.check_drop()
        self.step("3_valve", self.valve)
        self.step("4_connector", self.connector)
        self.check_connector()
        self.step("5_parts_list", self.parts_list)
        self.step("6_saved_and_closed", self.save_and_close)
        self.step("7_reopened", self.reopen)
        self.step("8_exported", self.export)
        self.step("9_printed", self.print_pdf)
        self.step("10_exit", self.exit)
        self.warm_start()
        self.symbol_tool()
        self.user_library_and_language()
        self.bad_input()
        self.quit_before_the_main_window()
        self.quit_by_signal()
        self.check_program_folder()
        self.report()

    # Clicks a menu bar's menu, then its item (by name), through submenus when given.
    def menu(self, heading, *items):
        click(self.p.find("menu", heading))
        for item in items:
            rect = self.p.find("item", item)
            if item is items[-1]:
                click(rect)
            else:
                x, y = centre(rect)
                xdotool("mousemove", x, y)
                time.sleep(0.4)

    # Types a path into Qt's file chooser and confirms it.
    def choose_file(self, path, then_gone=True):
        edit = self.p.find("widget", "fileNameEdit")
        title = next(e["window"] for e in self.p.entries() if e["kind"] == "widget" and e["name"] == "fileNameEdit")
        focused(title)
        click(edit)
        key("ctrl+a")
        type_text(path)
        key("Return")
        if then_gone:
            self.p.gone("widget", "fileNameEdit")

    def start(self):
        # Through scripts/run.sh the build is checked first.
        agree = self.p.find("widget", "skbAgree", poll=0.005, seconds=120 if self.p.via_script else 10)
        self.figures["cold: exec to the agreement (s)"] = round(time.monotonic() - self.p.started, 3)
        click(agree)
        question_focused()
        key("Return")  # Yes: show it again next time
        self.figures["cold: Start click to the main window usable (s)"] = self.start_from_splash()
        window_named("^ZORDraw.*Diagram1-Diagram")
        self.current_sheet = "Diagram1-Diagram"

    def start_from_splash(self):
        """Clicks Startup; the seconds from the click to the class tree shown in the main window."""
        x, y = centre(self.p.find("widget", "BtnStart"))
        xdotool("mousemove", x, y, "sleep", 0.2)
        started = time.monotonic()
        xdotool("click", 1)
        self.p.find("row", "Actuators", poll=0.005)
        return round(time.monotonic() - started, 3)

    def open_class(self, *path):
        for name in path[:-1]:
            rect = self.p.find("row", name)
            x, y = centre(rect)
            xdotool("mousemove", x, y, "click", "--repeat", 2, "--delay", 80, 1)
            time.sleep(0.3)
        click(self.p.find("row", path[-1]))

    def drop_symbol(self, name, at):
        # Rows below the list's end come into sight with the wheel.
        for _ in range(20):
            try:
                row = self.p.find("row", name, seconds=0.5)
                break
            except Failure:
                x, y = centre(self.p.find("widget", "ListView1"))
                xdotool("mousemove", x, y, "click", 5)
        else:
            raise Failure(f"no row {name!r} in the symbol list")
        # Wholly in sight, so the press lands on it.
        list_rect = self.p.find("widget", "ListView1")
        if row[1] + row[3] > list_rect[1] + list_rect[3]:
            xdotool("mousemove", *centre(list_rect), "click", 5)
            time.sleep(0.3)
            row = self.p.find("row", name)
        drag(centre(row), at, steps=20)

    def cylinder(self):
        self.before_symbols = self.shot("1_start")
        self.open_class("Actuators", "Cylinders", "Standard cylinders")
        x, y, w, h = self.p.find("sheet", self.current_sheet)
        self.cylinder_at = (x + w // 3, y + h // 3)
        self.drop_symbol("Double-acting cylinder", self.cylinder_at)

    def valve(self):
        # The actuators' branch folded first: the tree shows a dozen rows.
        self.open_class("Actuators", "Valves", "Directional control valves", "5/2 valves")
        self.valve_at = (self.cylinder_at[0], self.cylinder_at[1] + round(60 * MM))
        self.drop_symbol("5/2 valve, double solenoid", self.valve_at)

    def connector(self):
        picture = self.picture_now("3_valve")
        self.port4 = port_near(picture, (self.valve_at[0] + round(VALVE_PORT_4[0] * MM),
                                         self.valve_at[1] - round(VALVE_PORT_4[1] * MM)))
        self.portA = port_near(picture, (self.cylinder_at[0] + round(CYLINDER_PORT_A[0] * MM),
                                         self.cylinder_at[1] - round(CYLINDER_PORT_A[1] * MM)))
        click(self.p.find("widget", "TbtnConnectLine"))
        drag(self.port4, self.portA, steps=15)

    def check_drop(self):
        rect = self.p.find("sheet", self.current_sheet)
        x, y = self.cylinder_at
        around = (x - 60, y - 40, 120, 80)
        changed = sheet_differs(self.picture("1_start"), self.picture("2_cylinder"), around)
        if changed < 200:
            raise Failure(f"nothing drawn where the cylinder was dropped ({changed} pixels changed)")
        x0, y0, w, h = rect
        sheet = self.picture("2_cylinder").crop((x0, y0, x0 + w, y0 + h))
        if len(set(sheet.getdata())) < 3:
            raise Failure("the sheet is blank")

    def check_connector(self):
        """The connector's pixels lie between the two ports: the box they span changed."""
        (ax, ay), (bx, by) = self.port4, self.portA
        box = (min(ax, bx) - 2, min(ay, by) + 4, abs(ax - bx) + 5, abs(ay - by) - 8)
        changed = sheet_differs(self.picture("3_valve"), self.picture("4_connector"), box)
        if changed < abs(ay - by) // 2:
            raise Failure(f"no connector between the ports ({changed} pixels changed between them)")

    def picture_now(self, name):
        from PIL import Image
        return Image.open(self.shots[name]).convert("RGB")

    def parts_list(self):
        self.menu("View", "NPartsList")

    def save_and_close(self):
        self.saved = os.path.join(self.out, "MyCircuit.zord")
        click(self.p.find("widget", "TbtnSave"))
        self.choose_file(self.saved)
        if not os.path.exists(self.saved):
            raise Failure("the drawing was not saved")
        window_named(self.saved)
        self.current_sheet = self.saved
        # Nothing selected (no grips), then the whole drawing in view.
        x, y, w, h = self.p.find("sheet", self.current_sheet)
        click((x + w - 40, y + h - 40))
        click(self.p.find("widget", "TbtnZoomToFit"))
        time.sleep(0.5)
        self.before_close = self.shot("6_before_close")
        self.menu("File", "NClose")
        self.p.gone("sheet", self.saved)
        time.sleep(0.5)
        windows = [e["name"] for e in self.p.entries() if e["kind"] == "window"]
        if len(windows) != 1:
            raise Failure(f"a question at the close of a saved drawing: {windows}")

    def reopen(self):
        history = self.recent_files_shown()
        if not history:
            raise Failure("no recent files in the File menu")
        click(history[0]["rect"])
        self.p.find("sheet", self.saved)
        click(self.p.find("widget", "TbtnZoomToFit"))
        time.sleep(0.5)
        self.after_reopen = self.shot("7_after_fit")
        rect = self.p.find("sheet", self.saved)
        from PIL import Image
        before, after = Image.open(self.before_close).convert("RGB"), Image.open(self.after_reopen).convert("RGB")
        differing = sheet_differs(before, after, rect)
        self.figures["reopened sheet: pixels differing"] = differing
        if differing > rect[2] * rect[3] // 200:
            raise Failure(f"the reopened drawing looks different ({differing} pixels)")
        copy = os.path.join(self.out, "copy.zord")
        self.menu("File", "NSaveAS")
        self.choose_file(copy)
        with open(self.saved, "rb") as a, open(copy, "rb") as b:
            if a.read() != b.read():
                raise Failure("a copy of the reopened drawing differs from the saved file")
        self.current_sheet = copy

    def recent_files_shown(self):
        """The File menu opened (again, should a busy program miss the click); its recent files' items."""
        for _ in range(3):
            click(self.p.find("menu", "File"))
            deadline = time.monotonic() + 3
            while time.monotonic() < deadline:  # the menu's items are reported once it is shown
                if any(e["kind"] == "item" and e["name"] == "NExit" for e in self.p.entries()):
                    return [e for e in self.p.entries() if e["kind"] == "item" and e["name"].startswith("NHistory")]
                time.sleep(0.1)
        raise Failure("the File menu did not open")

    def export(self):
        self.menu("File", "Export Diagram", "DXF1")
        click(self.p.find("widget", "BtnOk", window=""))
        self.choose_file(os.path.join(self.out, "drawing.dxf"))
        self.menu("File", "Export Diagram", "JPEG1")
        self.choose_file(os.path.join(self.out, "drawing.jpg"))
        for name in ("drawing.dxf", "drawing.jpg"):
            if not os.path.exists(os.path.join(self.out, name)):
                raise Failure(f"no {name} written")
        for name in ("drawing.dxf", "drawing.jpg"):
            shutil.copy(os.path.join(self.out, name), os.path.join(self.artefacts, "first_run_" + name))
        check_exports(os.path.join(self.out, "drawing.dxf"), os.path.join(self.out, "drawing.jpg"), self.figures)

    def print_pdf(self):
        click(self.p.find("widget", "TbtnPrint"))
        click(self.p.find("widget", "btnOk"))
        pdf = os.path.join(self.out, "drawing.pdf")
        self.choose_file(pdf)
        deadline = time.monotonic() + 10
        while not os.path.exists(pdf) and time.monotonic() < deadline:
            time.sleep(0.1)
        check_pdf(pdf, self.artefacts, self.figures)

    def exit(self):
        self.p.sample_memory()
        self.figures["peak resident memory over the path (MB)"] = round(self.p.peak_kb / 1024, 1)
        self.menu("File", "NExit")
        code = self.p.wait_exit()
        if code != 0:
            raise Failure(f"exit code {code}")
        if os.path.exists(os.path.join(self.p.home, "Bak", "Bak.zord")):
            raise Failure("Bak/Bak.zord is left behind")
        for kept in ("FormInfo.ini", "Version.ini", "Language/English.ini", "Data/SymbolDB.sqlite", "Userlib"):
            if not os.path.exists(os.path.join(self.p.home, kept)):
                raise Failure(f"the data folder {self.p.home} lacks {kept}")
        self.check_program_folder()

    def check_program_folder(self):
        after = snapshot(self.p.watched)
        if after != self.program_folder_before:
            changed = sorted(set(after.items()) ^ set(self.program_folder_before.items()))
            raise Failure(f"the program folder was written to: {changed[:5]}")

    def warm_start(self):
        """The same start again, the files now in the page cache."""
        self.p.start("first_run_warm.log")
        self.p.find("widget", "skbAgree", poll=0.005)
        self.figures["warm: exec to the agreement (s)"] = round(time.monotonic() - self.p.started, 3)
        self.agree()
        self.figures["warm: Start click to the main window usable (s)"] = self.start_from_splash()
        self.current_sheet = "Diagram1-Diagram"
        self.refused_files()
        self.menu("File", "NExit")
        self.p.wait_exit()

    def symbol_tool(self):
        """The symbol tool from the same program folder, in the same user's data folder."""
        self.p.start("first_run_symbol_tool.log", "ZORDrawSymbol")
        self.agree()
        window_named("^Tool$", 30)
        self.shot("symbol_tool")
        self.menu("File", "NExit")
        code = self.p.wait_exit()
        if code != 0:
            raise Failure(f"the symbol tool's exit code {code}")

    def user_library_and_language(self):
        """The rest of a working day: a shape drawn in the symbol tool kept in
        the user library and German chosen there; both still there after a
        restart of the tool, and in the drawing program, which draws with the
        entry and goes back to English for good."""
        self.keep_in_user_library("first_run_user_library.log")
        self.choose_language("Tool", "German", "Datei")
        self.menu("Datei", "NExit")
        if self.p.wait_exit() != 0:
            raise Failure("the symbol tool did not end with code 0 after the language was chosen")

        self.p.start("first_run_user_library_again.log", "ZORDrawSymbol")
        self.agree()
        self.p.find("menu", "Datei", seconds=30)
        self.choose_row("Userlib")
        self.user_library_listed("library_2_after_restart")
        self.menu("Datei", "NExit")
        self.p.wait_exit()

        self.start_past_splash("first_run_user_library_drawing.log")
        self.p.find("menu", "Datei", seconds=30)
        entry = self.user_library_in_drawing_program("library_3_in_drawing_program")
        sheet = self.p.find("sheet", "Diagram1-Diagram")
        before = self.shot("library_4_before_use")
        slow_drag(centre(entry), (sheet[0] + sheet[2] // 3, sheet[1] + sheet[3] // 3))
        time.sleep(0.5)
        from PIL import Image
        after = self.shot("library_5_used")
        if sheet_differs(Image.open(before).convert("RGB"), Image.open(after).convert("RGB"), sheet) < 200:
            raise Failure("the user library's entry did not land in the drawing")
        click(self.p.find("widget", "TbtnSave"))
        self.choose_file(os.path.join(self.out, "FromLibrary.zord"))
        self.choose_language("Extras", "Englisch", "File")  # named in the language shown
        self.menu("File", "NExit")
        if self.p.wait_exit() != 0:
            raise Failure("the drawing program did not end with code 0 after the language was chosen")
        self.start_past_splash("first_run_language_again.log")
        self.p.find("menu", "File", seconds=30)
        self.shot("library_6_english_again")
        self.menu("File", "NExit")
        self.p.wait_exit()
        self.check_program_folder()

    def keep_in_user_library(self, log_name):
        """In the symbol tool, left running: a rectangle drawn and dragged onto the user library's list."""
        self.p.start(log_name, "ZORDrawSymbol")
        self.agree()
        window_named("^Tool$", 30)
        self.p.find("row", "Userlib")
        self.p.settled()
        x, y, w, h = self.p.find("widget", "SymbolToolVecdraft")
        left, top = x + w * 2 // 5, y + h // 3
        click(self.p.find("widget", "TbtnRectangle"))
        drag((left, top), (left + 120, top + 100))
        time.sleep(0.3)
        # Pressed on its outline (where the grid put it), the selection is
        # dragged out onto the list.
        from PIL import Image
        picture = Image.open(self.shot("library_0_drawn")).convert("RGB")
        edge = next(((px, top + 50) for px in range(left - 20, left + 21)
                     if max(picture.getpixel((px, top + 50))) < 80), None)
        if edge is None:
            raise Failure("no rectangle drawn")
        self.choose_row("Userlib")  # the folder it goes into
        drag(edge, centre(self.p.find("widget", "LvUserLib")), steps=20)
        self.user_library_listed("library_1_kept")

    def user_library_in_drawing_program(self, shot, entries=1):
        """The drawing program's user library page, its folder chosen; the row of its one entry."""
        for _ in range(5):
            # Read anew each time: the buttons move while the window takes its last layout.
            self.p.settled()
            click(self.p.find("widget", "BtnSelect7"))
            try:
                self.p.find("row", "Userlib", seconds=3)
                break
            except Failure:
                pass
        self.choose_row("Userlib")
        return self.user_library_listed(shot, entries)

    def choose_row(self, name, tries=5):
        """Clicks a tree's row until it shows chosen: a program busy after its start may miss a click."""
        from PIL import Image
        for _ in range(tries):
            x, y, w, h = self.p.find("row", name)
            click((x, y, w, h))
            time.sleep(0.3)
            r, g, b = Image.open(self.shot("chosen_row")).convert("RGB").getpixel((x + w - 5, y + h // 2))
            if b > 150 and r < 120:
                return
        raise Failure(f"the row {name!r} does not show chosen")

    def agree(self):
        click(self.p.find("widget", "skbAgree"))
        question_focused()
        key("Return")  # Yes: show it again next time

    def user_library_listed(self, shot, entries=1):
        """The entries kept (one, or none), on the screen and on disk; the first one's row."""
        deadline = time.monotonic() + (10 if entries else 2)
        while True:
            rows = [e["rect"] for e in self.p.entries() if e["kind"] == "row" and e["owner"] == "LvUserLib"]
            if len(rows) == entries or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        self.shot(shot)
        kept = [n for n in os.listdir(os.path.join(self.p.home, "Userlib")) if n.endswith(".dat")]
        if len(rows) != entries or len(kept) != entries:
            raise Failure(f"{shot}: the user library lists {len(rows)} entries and holds {kept}")
        return rows[0] if rows else None

    def choose_language(self, menu, language, file_menu):
        """Tool > Language Set: the language for this program and, ticked, the next start."""
        self.menu(menu, "NLanguageset")
        click(self.p.find("row", language))
        x, y, w, h = self.p.find("widget", "cbDefault")
        click((x + 8, y + h // 2))  # on its box: the rest of its width is no part of it
        click(self.p.find("widget", "btnOk"))
        self.p.find("menu", file_menu)

    def refused_files(self):
        """A truncated drawing opened and a save where nothing can be written: one
        error each, and the window stays as it was."""
        with open(self.saved, "rb") as f:
            whole = f.read()
        truncated = os.path.join(self.out, "truncated.zord")
        with open(truncated, "wb") as f:
            f.write(whole[: len(whole) // 2])
        # Root writes into a read-only folder, so a file stands where the folder should be.
        blocked = os.path.join(self.out, "readonly")
        os.makedirs(blocked)
        os.chmod(blocked, 0o555)
        if os.geteuid() == 0:
            blocked = os.path.join(self.out, "afile")
            with open(blocked, "w") as f:
                f.write("a file where a folder should be")
        unwritable = os.path.join(blocked, "x.zord")
        window_named("^ZORDraw.*" + self.current_sheet)
        rect = self.p.find("sheet", self.current_sheet)
        # Right after the start the window may not be painted yet: wait until
        # two pictures of the sheet agree.
        from PIL import Image
        deadline = time.monotonic() + 10
        previous = Image.open(self.shot("bad_0_before")).convert("RGB")
        while True:
            time.sleep(0.3)
            before = self.shot("bad_0_before")
            current = Image.open(before).convert("RGB")
            if not sheet_differs(previous, current, rect):
                break
            if time.monotonic() > deadline:
                raise Failure("the sheet did not settle after the start")
            previous = current
        for name, item, path in (("bad_2_truncated", "NOpen", truncated), ("bad_3_unwritable", "NSaveAS", unwritable)):
            self.menu("File", item)
            self.choose_file(path, then_gone=False)
            window_named("^(Error|ZORDraw)$")
            time.sleep(0.3)
            self.shot(name)
            key("Return")
            time.sleep(0.5)
            if self.visible("widget", "fileNameEdit"):
                raise Failure(f"{name}: the file chooser is still open")
            sheets = [e["name"] for e in self.p.entries() if e["kind"] == "sheet"]
            if sheets != [self.current_sheet]:
                raise Failure(f"{name}: the drawing windows are now {sheets}")
            from PIL import Image
            # The message box's last repaint may still be on its way under load.
            deadline = time.monotonic() + 10
            while True:
                after = self.shot(name + "_after")
                if not sheet_differs(Image.open(before).convert("RGB"), Image.open(after).convert("RGB"), rect):
                    break
                if time.monotonic() > deadline:
                    raise Failure(f"{name}: the drawing changed")
                time.sleep(0.5)
        if os.path.exists(unwritable):
            raise Failure("a file was written where nothing can be")

    def visible(self, kind, name):
        return any(e["kind"] == kind and e["name"] == name for e in self.p.entries())

    def message_box(self, seconds=10):
        """Waits for a shown message box: a window without a name of its own, or one in the program's frame."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if any(e["kind"] == "window" and e["owner"] in ("", "FrmWideMessage") for e in self.p.entries()):
                return
            time.sleep(0.05)
        raise Failure("no message box on the screen")

    def bad_input(self):
        # A damaged symbol library: the program starts, says so once and
        # takes the starter library back on Yes, keeping the damaged file.
        library = os.path.join(self.p.home, "Data", "SymbolDB.sqlite")
        with open(library, "wb") as f:
            f.write(b"not a database")
        self.p.start("first_run_damaged.log")
        self.agree()
        click(self.p.find("widget", "BtnStart"))
        self.message_box()
        time.sleep(0.5)
        self.shot("bad_1_damaged_library")
        key("Return")  # Yes
        self.p.find("row", "Actuators")
        with open(library + ".set-aside", "rb") as f:
            if f.read() != b"not a database":
                raise Failure("the damaged library was not kept aside")
        self.menu("File", "NExit")
        code = self.p.wait_exit()
        if code != 0:
            raise Failure(f"the program started over a damaged library ends with code {code}")

    def start_past_splash(self, log_name):
        self.p.start(log_name)
        self.agree()
        click(self.p.find("widget", "BtnStart"))

    def quit_before_the_main_window(self):
        """SIGTERM or SIGHUP while the agreement, its question or the splash is
        open: the program ends at once with code 0, as declining does. Nothing
        in the data folder changes before the agreement is answered, and the
        agreement is shown again at the next start."""
        for where, number in (("agreement", signal.SIGTERM), ("question", signal.SIGHUP),
                              ("splash", signal.SIGTERM)):
            before = snapshot(self.p.home)
            self.p.start(f"first_run_quit_at_{where}.log")
            agree = self.p.find("widget", "skbAgree")
            if where != "agreement":
                click(agree)
                question_focused()
            if where == "splash":
                key("Return")  # Yes: show it again next time
                self.p.find("widget", "BtnStart")
            time.sleep(0.3)
            self.shot(f"quit_at_{where}")
            self.p.process.send_signal(number)
            code = self.p.wait_exit()
            if code != 0:
                raise Failure(f"{signal.Signals(number).name} at the {where} ended the program with code {code}")
            if where != "splash" and snapshot(self.p.home) != before:
                changed = sorted(set(snapshot(self.p.home).items()) ^ set(before.items()))
                raise Failure(f"{signal.Signals(number).name} at the {where} wrote the data folder: {changed[:5]}")
            if any(e["kind"] == "sheet" for e in self.p.entries()):
                raise Failure(f"the main window came up after {signal.Signals(number).name} at the {where}")

    def quit_by_signal(self):
        """Asked to quit by SIGTERM, as at a logout, with a changed drawing: the
        program ends as File > Exit does but without a question, writes its
        settings and keeps the drawing's backup, which the next start offers."""
        self.start_past_splash("first_run_signal.log")
        self.open_class("Actuators", "Cylinders", "Standard cylinders")
        x, y, w, h = self.p.find("sheet", "Diagram1-Diagram")
        self.drop_symbol("Double-acting cylinder", (x + w // 3, y + h // 3))
        form_info = os.path.join(self.p.home, "FormInfo.ini")
        written = os.stat(form_info).st_mtime_ns
        time.sleep(0.5)
        self.shot("signal_1_changed")
        self.p.process.send_signal(signal.SIGTERM)
        code = self.p.wait_exit()
        if code != 0:
            raise Failure(f"ended by SIGTERM with code {code}")
        if not os.path.exists(os.path.join(self.p.home, "Bak", "Bak.zord")):
            raise Failure("SIGTERM lost the backup of the changed drawing")
        if os.stat(form_info).st_mtime_ns == written:
            raise Failure("SIGTERM ended the program without writing its settings")
        self.start_past_splash("first_run_signal_again.log")
        self.message_box()
        time.sleep(0.5)
        self.shot("signal_2_offered")
        key("Return")  # OK: open the recovered drawing
        window_named("^ZORDraw.*Diagram", 20)
        # The recovered drawing is changed: File > Exit would ask to save it.
        self.p.process.send_signal(signal.SIGHUP)
        if self.p.wait_exit() != 0:
            raise Failure("ended by SIGHUP with a nonzero code")

    def report(self):
        for name, seconds in self.times.items():
            self.figures[f"step {name} (s)"] = round(seconds, 2)
        with open(os.path.join(self.artefacts, "first_run_figures.json"), "w") as f:
            json.dump(self.figures, f, indent=1)
        for name, value in self.figures.items():
            print(f"{name}: {value}")


def snapshot(folder):
    """Every file under the folder with its size and time of change."""
    found = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            info = os.stat(path)
            found[path] = (info.st_size, info.st_mtime_ns)
    return found


def check_exports(dxf, jpeg, figures):
    try:
        import ezdxf
        from ezdxf import disassemble
        from PIL import Image
    except ImportError as missing:
        print(f"NOTE: the exports are not read: /usr/bin/python3 lacks {missing.name}")
        return
    Image.open(jpeg).verify()
    doc = ezdxf.readfile(dxf)
    count, texts, paths = 0, [], []
    for e in disassemble.recursive_decompose(doc.modelspace()):
        count += 1
        kind = e.dxftype()
        if kind == "TEXT":
            texts.append(e.dxf.text)
        elif kind == "MTEXT":
            texts.append(e.text)
        elif kind == "LINE":
            paths.append([tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]])
        elif kind == "LWPOLYLINE":
            paths.append([tuple(p) for p in e.get_points("xy")])
        elif kind == "POLYLINE":
            paths.append([tuple(v.dxf.location)[:2] for v in e.vertices])
    figures["DXF entities"] = count
    if count < 20:
        raise Failure(f"the DXF holds too little for two symbols and a connector ({count} entities)")
    # The connector is a bent path whose two ends meet the ends of the symbols' port stubs.
    stub_ends = [p for path in paths if len(path) == 2 for p in path]

    def on_stub(point):
        return any(abs(point[0] - q[0]) <= 0.01 and abs(point[1] - q[1]) <= 0.01 for q in stub_ends)

    if not any(len(path) >= 3 and path[0] != path[-1] and on_stub(path[0]) and on_stub(path[-1]) for path in paths):
        raise Failure("no connector in the DXF ends on two ports")
    if not texts:
        raise Failure("the DXF holds no texts of the parts list")
    if not any("A1" in text for text in texts):
        raise Failure(f"the parts list's texts lack A1: {texts}")


def check_pdf(pdf, artefacts, figures):
    if not os.path.exists(pdf):
        raise Failure("no PDF printed")
    if not shutil.which("pdfinfo"):
        print("NOTE: the PDF is not read: pdfinfo is missing")
        return
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    if "Pages:           1" not in info:
        raise Failure(f"the PDF is not one page: {info}")
    picture = os.path.join(artefacts, "first_run_9_pdf")
    subprocess.run(["pdftoppm", "-r", "50", "-png", "-singlefile", pdf, picture], check=True)
    figures["PDF page"] = [line for line in info.splitlines() if line.startswith("Page size")][0]



def option(arguments, name):
    """The value after the option, taken out of the arguments; None without it."""
    if name not in arguments:
        return None
    at = arguments.index(name)
    value = arguments[at + 1]
    del arguments[at:at + 2]
    return value


def read_only_copy(folder, copy):
    """The program folder as an installation leaves it: nobody may write it."""
    shutil.copytree(folder, copy, symlinks=True)
    set_writable(copy, False)


def set_writable(folder, writable):
    for root, dirs, files in os.walk(folder):
        for name in dirs + files + [""]:
            path = os.path.join(root, name)
            if os.path.islink(path):
                continue
            mode = os.stat(path).st_mode
            os.chmod(path, mode | 0o200 if writable else mode & ~0o222)


def main():
    require_tools()
    under_own_x_server()
    arguments = sys.argv[1:]
    via_script = option(arguments, "--via-run-script")
    installed = option(arguments, "--installed")
    folder, artefacts = (os.path.abspath(a) for a in arguments)
    os.makedirs(artefacts, exist_ok=True)
    work = tempfile.mkdtemp(prefix="zor_first_run_")
    # Root writes read-only files too: the snapshot of the folder is what tells.
    if not via_script and not installed:
        read_only_copy(folder, os.path.join(work, "program"))
        folder = os.path.join(work, "program")
    program = Program(folder, work, artefacts, via_script, installed and os.path.abspath(installed))
    try:
        FirstRun(program, artefacts, work).all()
    except Failure as failure:
        print(f"FAIL: {failure}")
        subprocess.run(["import", "-window", "root", os.path.join(artefacts, "first_run_failure.png")])
        program.kill()
        with open(os.path.join(artefacts, "first_run_program.log")) as log:
            print(log.read()[-4000:])
        return 1
    finally:
        program.kill()
        set_writable(work, True)
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
