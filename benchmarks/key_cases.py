"""The keys of WUP's key table whose bytes the terminal benchmark measures, each beside the
nearest key of nano, vim and micro where they have one."""

ESC = b"\x1b"


def alt(letter):
    return ESC + letter.encode()


class Step:
    """Keys whose bytes are measured together: the bytes written, divided by the keys. `shown`
    names the keys in the table; `quiet` is the pause that ends each key's answer, longer for
    a key whose answer comes in parts (a box that waits, a shell's prompt)."""

    def __init__(self, shown, keys, quiet=None):
        self.shown = shown
        self.keys = list(keys)
        self.quiet = quiet


class KeyCase:
    """One row group of the table of bytes per key: for each editor that has a nearest key,
    whether it opens the text, the keys that lead up to the measure, and the measured steps."""

    def __init__(self, label, with_file=True, **ways):
        self.label = label
        self.with_file = with_file
        self.ways = ways  # editor name -> (setup key groups, [Step, ...])


def key_cases(k, repeats, typed, long_quiet):
    """Every key of WUP's key table, beside the nearest key of the other editors: `k` holds the
    terminal's key sequences by name, `typed` the letters to type, and `long_quiet` is the
    pause that ends the answer to a key that starts the document anew."""
    r = repeats
    letters = [typed[i % len(typed)].encode() for i in range(r)]
    same = ("nano", "vim", "micro")

    def everywhere(setup, steps, vim_setup=None, but=()):
        ways = {"WUP": (setup, steps)}
        for name in same:
            if name not in but:
                ways[name] = ((vim_setup if name == "vim" and vim_setup is not None else setup), steps)
        return ways

    def one(shown, keys, quiet=None):
        return [Step(shown, keys, quiet)]

    mark = [alt("m")] + [k["right"]] * 9 + [k["down"]] * 2 + [b"\r", b"2"]
    typed = [b"a", b"b", b"c"]
    return [
        KeyCase("a character, typed on line 1 of a new document", with_file=False,
                **everywhere([], one("a-z", letters), vim_setup=[b"i"])),
        KeyCase("Enter", **everywhere([], one("Enter", [b"\r"] * r), vim_setup=[b"i"])),
        KeyCase("Backspace at the end of a line", **everywhere([k["end"]], one("Backspace", [k["backspace"]] * r),
                                                               vim_setup=[b"A"])),
        KeyCase("Tab", WUP=([], one("Tab", [b"\t"] * r))),
        KeyCase("Del", WUP=([], one("Del", [k["delete"]] * r)), nano=([], one("Del", [k["delete"]] * r)),
                vim=([], one("x", [b"x"] * r)), micro=([], one("Del", [k["delete"]] * r))),
        KeyCase("Esc, ignored", WUP=([], one("Esc", [ESC]))),
        KeyCase("Ctrl+A, ignored", WUP=([], one("Ctrl+A", [b"\x01"]))),
        KeyCase("a character the code page lacks", WUP=([], one("\u20ac", ["\u20ac".encode()]))),
        KeyCase("Down from the top", **everywhere([], one("Down", [k["down"]] * r))),
        KeyCase("Down at the last row", **everywhere([k["down"]] * 30, one("Down", [k["down"]] * r))),
        KeyCase("Up at the first row", **everywhere([k["page_down"]] * 2, one("Up", [k["up"]] * r))),
        KeyCase("PgDn from the top", **everywhere([], one("PgDn", [k["page_down"]] * r))),
        KeyCase("PgUp", **everywhere([k["page_down"]] * 4, one("PgUp", [k["page_up"]] * 3))),
        KeyCase("End, then Home", **everywhere([], [Step("End", [k["end"]]), Step("Home", [k["home"]])])),
        KeyCase("Right, then Left, inside a line",
                **everywhere([], [Step("Right", [k["right"]] * r), Step("Left", [k["left"]] * r)])),
        # The window shows 78 columns: from the end of a line of 62, 20 Rights reach its edge.
        KeyCase("Right at the window's edge", WUP=([k["end"]] + [k["right"]] * 20, one("Right", [k["right"]] * r))),
        KeyCase("Left at the window's edge",
                WUP=([k["end"]] + [k["right"]] * (20 + r + 5) + [k["left"]] * 77, one("Left", [k["left"]] * r))),
        KeyCase("Ctrl+End, then Ctrl+Home",
                WUP=([], [Step("Ctrl+End", [k["ctrl_end"]]), Step("Ctrl+Home", [k["ctrl_home"]])]),
                nano=([], [Step("M-/", [alt("/")]), Step("M-\\", [alt("\\")])]),
                vim=([], [Step("G", [b"G"]), Step("gg", [b"gg"])]),
                micro=([], [Step("Ctrl+End", [k["ctrl_end"]]), Step("Ctrl+Home", [k["ctrl_home"]])])),
        KeyCase("Ins, twice", WUP=([], one("Ins", [k["insert"]] * 2)), vim=([b"i"], one("Ins", [k["insert"]] * 2)),
                micro=([], one("Ins", [k["insert"]] * 2))),
        KeyCase("F1, then Esc", WUP=([], [Step("F1", [k["f1"]]), Step("Esc", [ESC])]),
                nano=([], [Step("^O", [b"\x0f"]), Step("^C", [b"\x03"])])),
        KeyCase("F2 (no printer)", WUP=([], one("F2", [k["f2"]], quiet=3.0))),
        KeyCase("F4", WUP=([], one("F4", [k["f4"]] * 2))),
        KeyCase("F3", WUP=([k["f4"]] * 2, one("F3", [k["f3"]] * 2))),
        KeyCase("F5", WUP=([], one("F5", [k["f5"]] * 2))),
        KeyCase("F6", WUP=([k["f5"]] * 2, one("F6", [k["f6"]] * 2))),
        KeyCase("Alt+R", WUP=([], one("Alt+R", [alt("r")], quiet=long_quiet))),
        KeyCase("F7, then Esc", WUP=([], [Step("F7", [k["f7"]]), Step("Esc", [ESC])]),
                nano=([], [Step("^G", [b"\x07"]), Step("^X", [b"\x18"])])),
        KeyCase("F8, then Esc", WUP=([], [Step("F8", [k["f8"]]), Step("Esc", [ESC])]),
                nano=([], [Step("^R", [b"\x12"]), Step("^C", [b"\x03"])]),
                vim=([], [Step(":e ", [b":e "]), Step("Esc", [ESC])]),
                micro=([], [Step("^O", [b"\x0f"]), Step("Esc", [ESC])])),
        KeyCase("F9, then exit", WUP=([], [Step("F9", [k["f9"]], quiet=1.0), Step("exit", [b"exit\r"], quiet=1.0)]),
                vim=([], [Step(":sh", [b":sh\r"], quiet=1.0), Step("exit", [b"exit\r"], quiet=1.0)])),
        KeyCase("F10, then Esc", WUP=([], [Step("F10", [k["f10"]]), Step("Esc", [ESC])])),
        KeyCase("Alt+W, twice", WUP=([], [Step("Alt+W", [alt("w")]), Step("Alt+W", [alt("w")])]),
                vim=([], [Step("^W s", [b"\x17s"]), Step("^W c", [b"\x17c"])])),
        KeyCase("Alt+S", WUP=([alt("w"), alt("w")], one("Alt+S", [alt("s")] * 2))),
        KeyCase("Alt+F, then Esc", WUP=([], [Step("Alt+F", [alt("f")]), Step("Esc", [ESC])]),
                nano=([], [Step("^W", [b"\x17"]), Step("^C", [b"\x03"])]),
                vim=([], [Step("/", [b"/"]), Step("Esc", [ESC])]),
                micro=([], [Step("^F", [b"\x06"]), Step("Esc", [ESC])])),
        KeyCase("Alt+M: mark, Enter, 2 for Copy",
                WUP=([], [Step("Alt+M", [alt("m")]), Step("Right", [k["right"]] * 9), Step("Down", [k["down"]] * 2),
                          Step("Enter", [b"\r"]), Step("2", [b"2"])]),
                nano=([], [Step("M-A", [alt("a")]), Step("Right", [k["right"]] * 9), Step("Down", [k["down"]] * 2),
                           Step("-", []), Step("M-6", [alt("6")])]),
                vim=([], [Step("v", [b"v"]), Step("Right", [k["right"]] * 9), Step("Down", [k["down"]] * 2),
                          Step("-", []), Step("y", [b"y"])])),
        KeyCase("Alt+P of 3 rows of 10", WUP=(mark, one("Alt+P", [alt("p")], quiet=0.5)),
                nano=([alt("a")] + [k["right"]] * 9 + [k["down"]] * 2 + [alt("6")], one("^U", [b"\x15"], quiet=0.5)),
                vim=([b"v"] + [k["right"]] * 9 + [k["down"]] * 2 + [b"y"], one("p", [b"p"], quiet=0.5))),
        KeyCase("Alt+T", WUP=([], one("Alt+T", [alt("t")], quiet=0.5))),
        KeyCase("Alt+D", WUP=([], one("Alt+D", [alt("d")], quiet=0.5))),
        # Alt+L leaves the first line alone.
        KeyCase("Alt+L on line 2", **{name: ([k["down"]], steps) for name, steps in (
            ("WUP", one("Alt+L", [alt("l")] * r)), ("nano", one("^K", [b"\x0b"] * r)), ("vim", one("dd", [b"dd"] * r)),
            ("micro", one("^K", [b"\x0b"] * r)))}),
        KeyCase("Alt+X in a modified text, then Esc", WUP=([b"a"], [Step("Alt+X", [alt("x")]), Step("Esc", [ESC])]),
                nano=([b"a"], [Step("^X", [b"\x18"]), Step("^C", [b"\x03"])])),
        KeyCase("Ctrl+F1, then Esc", WUP=([], [Step("Ctrl+F1", [k["ctrl_f1"]]), Step("Esc", [ESC])]),
                nano=([], [Step("^G", [b"\x07"]), Step("^X", [b"\x18"])]),
                vim=([], [Step(":help", [b":help\r"]), Step(":q", [b":q\r"])])),
        KeyCase("Alt+U after typing 3 characters, then Alt+E",
                WUP=(typed, [Step("Alt+U", [alt("u")]), Step("Alt+E", [alt("e")])]),
                nano=(typed, [Step("M-U", [alt("u")]), Step("M-E", [alt("e")])]),
                vim=([b"i"] + typed + [ESC], [Step("u", [b"u"]), Step("^R", [b"\x12"])]),
                micro=(typed, [Step("^Z", [b"\x1a"]), Step("^Y", [b"\x19"])])),
    ]
