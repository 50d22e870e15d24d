"""Small screen faults an operator meets on the evening's walk, checked where
they show: the patch dialog's sign after "Add Universe", the profile
editor's channel-name list under the top bar, Help > "Help" on a
data folder without help pages, the small black tab a playback made visible
left at the frame's left edge after "NEW Playback", and the 3D view opened
over the rig. Each function takes the Evening walk (evening.py) it runs in."""

import time

# "NEW Playback" on the console strip, from the frame's client origin.
NEW_PLAYBACK = {"1920x1080": (347, 727), "1280x800": (231, 560)}


def add_universe(ev, load):
    """Presses "Add Universe" on the patch dialog (load). Its universe list
    goes back to universe 1, so the dialog must show in some other way that a
    universe was added: the note under "Cancel" changes."""
    note = (load.x + 16, load.y + 505, 304, 110)
    ev.desk.park_pointer()
    time.sleep(0.3)
    before = ev.desk.pixels(note)
    ev.desk.click(*load.at(273, 26))  # "Add Universe"
    ev.desk.park_pointer()
    time.sleep(0.6)
    after = ev.desk.pixels(note)
    ev.desk.shot("add-universe")
    ev.r.check("patch: Add Universe shows that a universe was added", bool(before) and after != before,
               "" if after != before else "the dialog looks as before", ev.desk)


def channel_names(ev, editor):
    """The profile editor (editor) with a profile loaded: channel 1's name
    cell brings up its drop-down, whose list of every channel name opens
    under the top bar (as a menu it was laid from the screen's top, over the
    bar); Escape closes it without a choice."""
    cell = editor.at(215, 151)  # channel 1's name
    ev.desk.click(*cell)
    time.sleep(0.6)
    ev.desk.click(*cell)  # the drop-down now lying over the row
    time.sleep(0.8)
    ev.desk.shot("channel-names")
    ev.top_bar_clear("the profile editor's channel-name list opened")
    ev.desk.key("Escape")
    time.sleep(0.5)


def help_without_page(ev):
    """Top bar "Help" > "Help" on a data folder with no Help/Help.htm tells
    the operator so in a box, not only on stderr."""
    before = [w.id for w in ev.desk.windows()]
    ev.desk.click(*ev.top("Help"))
    time.sleep(0.4)
    ev.desk.key("Down", "Down", "Down", "Return")  # "Help"
    box = ev.desk.window(r"^(Help|corvanta)$", 6, exclude=before)
    ev.r.check("help: Help > Help without its page says so on screen", box is not None,
               "" if box else "no box within 6 s", ev.desk)
    if not box:
        return
    time.sleep(0.3)
    ev.desk.shot("help-missing")
    ev.box_on_top(box, "Help > Help")
    ev.top_bar_clear("Help > Help")
    ev.desk.activate(box)
    ev.desk.key("Return")
    if not ev.desk.gone(box, 5):
        ev.r.check("help: the box closes when answered", False, "", ev.desk)


def new_playback(ev):
    """README step 6's clean start: "NEW Playback" on the console strip. The
    new playback is the console's, its window not opened: nothing of it may
    show at the frame's left edge under the top bar, beside the palette
    window's page tabs (its parked window showed there as a small black
    tab, and the playback windows' arranging and closing took it along)."""
    size = "%dx%d" % (ev.desk.width, ev.desk.height)
    # Left of the palette window's tabs, under the top bar.
    corner = ev.rect((0, 72, 12, 40))

    def corner_now():
        ev.desk.park_pointer()
        time.sleep(0.4)
        return ev.desk.pixels(corner)

    ev.desk.click(*ev.mode_button(False))
    time.sleep(1.2)
    before = corner_now()
    x, y = NEW_PLAYBACK[size]
    ev.desk.click(ev.frame.x + x, ev.frame.y + y)
    time.sleep(0.8)
    after = corner_now()
    ev.desk.shot("new-playback")
    ev.r.check("NEW Playback: nothing shows at the frame's left edge beside the page tabs", after == before,
               "" if after == before else "the corner under the top bar changed", ev.desk)


def help_and_3d(ev):
    help_without_page(ev)
    view_3d(ev)


def view_3d(ev):
    """The top bar's "3D" opens the view of the rig wholly on the screen,
    under the top bar, with every lit fixture's beam in sight; closed again
    by the operator."""
    before = [w.id for w in ev.desk.windows()]
    ev.desk.click(*ev.top("3D"))
    win = ev.desk.window(r"3D|Visuali", 15, exclude=before)
    ev.r.check("3D: the view opens", win is not None, "", ev.desk)
    if not win:
        return
    time.sleep(3)
    ev.desk.park_pointer()
    ev.desk.shot("3d-view")
    # The camera frames the rig about its middle, so the lit rig's beams lie
    # on both sides of the view's middle; beams hidden behind a wall leave a
    # side without any (the stage plot hangs part of the rig beyond the walls).
    top = win.y + 40
    half = win.w // 2
    sides = []
    for x in (win.x, win.x + half):
        b = ev.desk.pixels((x, top, half, max(1, win.h - 50)))
        sides.append(sum(1 for i in range(0, len(b) - 2, 3)
                         if max(b[i:i + 3]) > 100 and max(b[i:i + 3]) - min(b[i:i + 3]) > 80))
    both = max(sides) > 1000 and min(sides) >= 0.15 * max(sides)
    ev.r.check("3D: the lit rig's beams show on both sides of the view's middle", both,
               "beam pixels left, right: %s" % sides, ev.desk)
    whole = win.x >= 0 and win.y >= 0 and win.x + win.w <= ev.desk.width and win.y + win.h <= ev.desk.height
    ev.r.check("3D: the view lies wholly on the screen", whole, repr(win), ev.desk)
    ev.top_bar_clear("the 3D view opened")
    ev.close_by_operator(win, "the 3D view")
