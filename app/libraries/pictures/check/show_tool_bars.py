#!/usr/bin/env python3
"""Both programs' tool bars in real windows under Xvfb, with real input:
the bars as they open (buttons without a selection to act on are disabled),
a button under the mouse, a button held down, the library page buttons (one
under the mouse, one held down), the menus and the drawing's context menu
with their pictures, the Snap and print preview bars that open hidden, and
the same at twice the density.
python3 app/libraries/pictures/check/show_tool_bars.py [build folder] [picture folder]"""
import json, os, shutil, subprocess, sys, tempfile, time

build = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
out = os.path.realpath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(build, "tool_bar_pictures"))
if not os.environ.get("DISPLAY"):
    os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 3200x2000x24", sys.executable, __file__, build, out])
os.makedirs(out, exist_ok=True)
BARS = ["TbStandard", "TbDrawing", "TbZoom", "TbRotate", "TbAlignment", "TbNudge", "TbLayout", "TbStruceure", "ToolBar1"]


def run(program, scale, work):
    home = os.path.join(work, "home")
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    for folder in ("Language", "Data", "Userlib"):
        shutil.copytree(os.path.join(build, "app", "Pristine", folder), os.path.join(home, folder))
    with open(os.path.join(home, "Version.ini"), "w") as f:
        f.write("[Version]\r\nEnglish=1\r\nDisplayAgree=0\r\nSplashShowSet=0\r\n")
    geometry = os.path.join(work, "geometry.json")
    if os.path.exists(geometry):
        os.remove(geometry)
    env = {k: v for k, v in os.environ.items() if k != "QT_QPA_PLATFORM"}
    env.update(ZORDRAW_HOME=home, ZORDRAW_REGISTRY=os.path.join(work, "registry.reg"), ZOR_TEST_GEOMETRY=geometry,
               QT_SCALE_FACTOR=str(scale))
    log = open(os.path.join(work, program + ".log"), "w")
    process = subprocess.Popen([os.path.join(build, "app", program)], env=env, stdout=log, stderr=subprocess.STDOUT,
                               cwd=work)
    return process, geometry


def widgets(geometry):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        try:
            with open(geometry) as f:
                entries = {e["name"]: e["rect"] for e in json.load(f) if e["kind"] == "widget"}
            if "TbStandard" in entries and "TbtnLine" in entries:
                return entries
        except (OSError, ValueError):
            pass
        time.sleep(0.2)
    raise SystemExit("the program showed no tool bars")


def shot(name, box):
    x, y, w, h = box
    whole = os.path.join(out, "screen.png")
    subprocess.run(["import", "-window", "root", whole], check=True)
    subprocess.run(["convert", whole, "-crop", f"{w}x{h}+{x}+{y}", "+repage", os.path.join(out, name)], check=True)
    os.remove(whole)


def report(geometry, scale):
    with open(geometry) as f:
        return [dict(e, rect=[v * scale for v in e["rect"]]) for e in json.load(f)]


def items(geometry, scale):
    return {e["name"]: e["rect"] for e in report(geometry, scale) if e["kind"] == "item"}


def move(rect):
    x, y, w, h = rect
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2)], check=True)


# Around every menu open now.
def menus_box(geometry, scale):
    entries = report(geometry, scale)
    owners = {e["owner"] for e in entries if e["kind"] == "item"}
    rects = [e["rect"] for e in entries if e["kind"] == "widget" and e["name"] in owners]
    left = min(r[0] for r in rects); top = min(r[1] for r in rects)
    return (left, top, max(r[0] + r[2] for r in rects) - left, max(r[1] + r[3] for r in rects) - top)


# The library page buttons: as they open, one under the mouse, one held down.
def pages(tag, scale, geometry, where, bottom):
    column = where.get("PlRight") or where.get("PlToolLibrary")
    buttons = sorted(name for name in where if name.startswith("BtnSelect"))
    if not column or len(buttons) < 2:
        return
    shot(f"{tag}_pages_normal.png", column)
    move(where[buttons[-1]])
    time.sleep(0.6)
    shot(f"{tag}_pages_hover.png", column)
    x, y, w, h = where[buttons[0]]
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "sleep", "0.3", "mousedown", "1"],
                   check=True)
    time.sleep(0.6)
    shot(f"{tag}_pages_pressed.png", column)
    subprocess.run(["xdotool", "mousemove", "5", str(bottom + 300), "mouseup", "1"], check=True)


# The drawing's context menu over a rectangle drawn and selected, its Shape submenu open; the rectangle stays selected.
def context(tag, scale, geometry, where):
    sheets = [e["rect"] for e in report(geometry, scale) if e["kind"] == "sheet"]
    if not sheets or "TbtnRectangle" not in where:
        return
    x, y, w, h = sheets[0]
    move(where["TbtnRectangle"])
    subprocess.run(["xdotool", "click", "1"], check=True)
    time.sleep(0.4)
    a = (x + w // 4, y + h // 4)
    b = (x + w // 2, y + h // 2)
    subprocess.run(["xdotool", "mousemove", str(a[0]), str(a[1]), "mousedown", "1", "mousemove", str(b[0]), str(b[1]),
                    "sleep", "0.2", "mouseup", "1"], check=True)
    time.sleep(0.6)
    subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
    time.sleep(0.4)
    subprocess.run(["xdotool", "mousemove", str((a[0] + b[0]) // 2), str((a[1] + b[1]) // 2), "click", "3"],
                   check=True)
    time.sleep(0.8)
    shape = items(geometry, scale).get("NRightMenuShpae")
    if shape:
        move(shape)
        time.sleep(0.8)
    shot(f"{tag}_context_menu.png", menus_box(geometry, scale))
    subprocess.run(["xdotool", "key", "Escape", "Escape"], check=True)
    time.sleep(0.3)


# The bars that open hidden: Snap, turned on from View > ToolBar, and the print preview's bar, each with a button
# under the mouse.
def hidden_bars(tag, scale, geometry):
    subprocess.run(["xdotool", "key", "alt+v"], check=True)
    time.sleep(0.8)
    found = items(geometry, scale)
    if "NToolBar" in found:
        move(found["NToolBar"])
        time.sleep(0.8)
        found = items(geometry, scale)
    if "Snap1" in found:
        move(found["Snap1"])
        subprocess.run(["xdotool", "click", "1"], check=True)
        time.sleep(1.0)
    else:
        subprocess.run(["xdotool", "key", "Escape", "Escape"], check=True)
    where = {name: [v * scale for v in rect] for name, rect in widgets(geometry).items()}
    if "TbSnap" in where and "TbtnSnapToShare" in where:
        move(where["TbtnSnapToShare"])
        time.sleep(0.6)
        shot(f"{tag}_snap_bar.png", where["TbSnap"])
    if "TbtnPrintPreview" not in where:
        return
    move(where["TbtnPrintPreview"])
    subprocess.run(["xdotool", "click", "1"], check=True)
    time.sleep(2.0)
    where = {name: [v * scale for v in rect] for name, rect in widgets(geometry).items()}
    if "TbPrintPer" in where and "TbnPrintPer_Print" in where:
        move(where["TbnPrintPer_Print"])
        time.sleep(0.6)
        shot(f"{tag}_preview_bar.png", where["TbPrintPer"])
    if "TbtnClosePreview" in where:
        move(where["TbtnClosePreview"])
        subprocess.run(["xdotool", "click", "1"], check=True)
        time.sleep(0.8)


def show(program, scale, work):
    process, geometry = run(program, scale, work)
    try:
        widgets(geometry)
        # Where the bars settled; the report is in the program's own coordinates, the screen's are that times the scale.
        time.sleep(1.5)
        where = {name: [v * scale for v in rect] for name, rect in widgets(geometry).items()}
        rects = [where[b] for b in BARS if b in where]
        left = min(r[0] for r in rects); top = min(r[1] for r in rects)
        right = max(r[0] + r[2] for r in rects); bottom = max(r[1] + r[3] for r in rects)
        box = (left, top, right - left, bottom - top)
        tag = f"{program}_x{scale}"
        shot(f"{tag}_normal.png", box)
        # The symbol tool has no Open button.
        for button, state in (("TbtnOpen", "hover_open"), ("TbtnLine", "hover_line")):
            if button not in where:
                continue
            x, y, w, h = where[button]
            subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2)], check=True)
            time.sleep(0.6)
            shot(f"{tag}_{state}.png", box)
        x, y, w, h = where["TbtnZoomIn"]
        subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "sleep", "0.3", "mousedown", "1"],
                       check=True)
        time.sleep(0.6)
        shot(f"{tag}_pressed.png", box)
        subprocess.run(["xdotool", "mousemove", "5", str(bottom + 300), "mouseup", "1"], check=True)
        pages(tag, scale, geometry, where, bottom)
        context(tag, scale, geometry, where)
        # With the rectangle still selected: the menus with their pictures beside the items, a submenu opened where one has pictures.
        for key, submenu in (("alt+f", "Export Diagram"), ("alt+e", "Rotate"), ("alt+v", None), ("alt+i", None),
                             ("alt+t", None), ("alt+w", None), ("alt+h", None)):
            subprocess.run(["xdotool", "key", key], check=True)
            time.sleep(0.8)
            if submenu:
                item = items(geometry, scale).get(submenu)
                if item:
                    move(item)
                    time.sleep(0.8)
            shot(f"{tag}_menu_{key[4:]}.png", menus_box(geometry, scale))
            subprocess.run(["xdotool", "key", "Escape", "Escape"], check=True)
            time.sleep(0.3)
        hidden_bars(tag, scale, geometry)
    finally:
        process.kill()
        process.wait()


with tempfile.TemporaryDirectory() as work:
    for program in ("ZORDraw", "ZORDrawSymbol"):
        for scale in (1, 2):
            show(program, scale, work)
print(out)
