"""Expected screens, spelled with the tests' own names for the escapes."""

ESC = "\x1b"
LILAC = ESC + "[38;2;201;182;255m"
BOLD = ESC + "[1m"
GREY = ESC + "[90m"
YELLOW = ESC + "[93m"
RED = ESC + "[91m"
GREEN = ESC + "[92m"
RESET = ESC + "[0m"
CLEAR = ESC + "[2J" + ESC + "[H"
# The interactive loop runs in the console's alternate screen.
ALT_SCREEN_ON = ESC + "[?1049h"
ALT_SCREEN_OFF = ESC + "[?1049l"

BANNER = "\n  " + LILAC + BOLD + "\u263e  DUSKMERE GAME CHECKER" + RESET + "\n\n"
RULES_ONLY_HINT = "  " + YELLOW + "Duskmere Saturation settings not found, so it shows each game's rules only." + RESET + "\n"
KEY_HINT = "  " + GREY + "Type a number or a name and press Enter to see what's okay. Q to quit." + RESET + "\n"
QUIT_HINT = "  " + GREY + "Type q and press Enter to quit." + RESET + "\n"
PROMPT = "\n  > "
# What follows a report in the loop: what its prompt takes, then the list's own prompt.
BACK = "\n  " + GREY + "Press Enter for the whole list, or type a number or a name. Q to quit." + RESET + "\n" + PROMPT


def list_screen(names, settings_found=False, keys=False):
    """The list screen as --list prints it, or with `keys` as the loop draws it, with the line
    that says which keys work (with no games: how to quit)."""
    if not names:
        return BANNER + "  No games found.\n\n" + (QUIT_HINT if keys else "")
    rows = "".join(f"  {GREY}{i:>3}.{RESET} {name}\n" for i, name in enumerate(names, 1))
    return BANNER + rows + "\n" + ("" if settings_found else RULES_ONLY_HINT) + (KEY_HINT if keys else "")


def in_alternate_screen(screens):
    """What the loop writes around its `screens`: into the alternate screen before the first, out
    of it right after the last bytes."""
    return ALT_SCREEN_ON + screens + ALT_SCREEN_OFF


def pick_message(count):
    return f"  {YELLOW}Pick a number from 1 to {count}.{RESET}\n"


# The report screen.

FEATURES = ("Saturation", "Vibrance", "Brightness & gamma", "Bright night (Dark Boost)", "Zoom", "Crosshair")
OK, CHECK, NO = "ok", "check", "no"
_TEXT_LABELS = {OK: GREEN + "[OK]" + RESET, CHECK: YELLOW + "[!!]" + RESET, NO: RED + "[NO]" + RESET}
_EMOJI_LABELS = {OK: "\u2705", CHECK: "\u26a0\ufe0f ", NO: "\u274c"}
_COLOURS = {OK: GREEN, CHECK: YELLOW, NO: RED}

# Rules as the checker's own table gives them: (verdict, note) per feature, in feature order.
GENERAL_RULES = (
    (OK, "Changes your screen, not the game."),
    (OK, "Same setting as NVIDIA's own Digital Vibrance."),
    (CHECK, "Fine for the look. Using it to see in the dark may count as an unfair advantage."),
    (CHECK, "Lighting up dark spots is often seen as an unfair advantage. Check the rules."),
    (CHECK, "Zooming past the game's own scopes is often seen as an unfair advantage."),
    (CHECK, "An overlay, not inside the game. Not clearly allowed or banned. Check the rules."),
)
RUST_RULES = GENERAL_RULES[:2] + (
    (CHECK, "Fine for the look. Facepunch calls gamma boosting to see at night unfair."),
    (NO, "Rust doesn't allow tools that brighten its dark scenes. Turn it off."),
    (NO, "Seen as an unfair advantage in Rust. Turn it off."),
    (CHECK, "Server admins can ban for third-party crosshairs. Safest off."),
)
ROB_RUN_RULES = GENERAL_RULES[:4] + (
    (NO, "ROB RUN doesn't allow camera changes. Turn it off."),
    (NO, "ROB RUN doesn't allow a replaced crosshair. Turn it off."),
)
COUNTER_STRIKE_2_RULES = (
    GENERAL_RULES[0],
    (OK, "Same setting as NVIDIA's Digital Vibrance, which many CS players use."),
    *GENERAL_RULES[2:5],
    (CHECK, "Leagues and third-party servers (like FACEIT) may not allow overlays. Check first."),
)
_TARKOV_COLOUR = (CHECK, "Battlestate blocked a screen colour tool as unfair and warned of bans. Check first.")
_TARKOV_BRIGHT = (NO, "Battlestate treats screen filters that brighten the game as unfair. Turn it off.")
TARKOV_RULES = (_TARKOV_COLOUR, _TARKOV_COLOUR, _TARKOV_BRIGHT, _TARKOV_BRIGHT) + GENERAL_RULES[4:]
FORTNITE_RULES = ((CHECK, "Fortnite's anti-cheat kicks players who run visual enhancement tools."),) * 4 + GENERAL_RULES[4:]
VALORANT_RULES = GENERAL_RULES[:4] + ((CHECK, "Riot's rules name zoom hacks as an unfair advantage."),
                                      GENERAL_RULES[5])
_OWN_SERVERS = (CHECK, "Fine on your own. Servers set their own rules.")
ROBLOX_RULES = GENERAL_RULES[:2] + (_OWN_SERVERS,) * 4
MINECRAFT_RULES = ROBLOX_RULES

# What the "Sources: " line of a record's report shows.
SOURCES = {
    "Rainbow Six Siege": "Ubisoft code of conduct, 2016-06",
    "Fortnite": "Epic Games help, Disallowed Program Kick",
    "VALORANT": "Riot Games, Third Party Applications",
    "Counter-Strike 2": "Valve, CS2 Trusted Mode; FACEIT, Anti-Cheat",
    "Escape from Tarkov": "Battlestate Games, 2023-02-14, reported by Insider Gaming",
    "PUBG: Battlegrounds": "PUBG Corporation, 2018-02, reported by PC Gamer",
    "Call of Duty": "Activision, Security Enforcement Policy, 2021-11-16",
}

NO_RULES_ON_FILE = "  " + GREY + "No rules on file for this game, so these are the general rules." + RESET + "\n"
GUIDE = "  " + GREY + "A guide from what each game says publicly, not a promise." + RESET + "\n"
LOW_RISK = "  " + GREEN + BOLD + "Everything you have on is low risk here." + RESET + "\n"


def verdict_label(verdict, emoji=False):
    return (_EMOJI_LABELS if emoji else _TEXT_LABELS)[verdict]


def on(text):
    """A feature the companion program has switched on in this game, with its setting."""
    return (text, True)


def off(text):
    return (text, False)


def details(*items):
    return " \u00b7 ".join(items)


def own_look(name):
    return f'uses its own look "{name}"'


def turn_off(*names):
    return "  " + RED + BOLD + "Turn off before playing: " + ", ".join(names) + RESET + "\n"


def feature_line(feature, rule, setting=None, emoji=False):
    """One feature line (and its note line); `setting` is None in rules-only mode."""
    verdict, note = rule
    label = verdict_label(verdict, emoji)
    padded = feature + " " * (27 - len(feature))
    if setting is not None and not setting[1]:
        return f"   {label}  {GREY}{padded} {setting[0]}{RESET}\n"
    text = "" if setting is None else setting[0]
    line = f"   {label}  {_COLOURS[verdict]}{padded}{RESET} {text}\n"
    if verdict != OK:
        line += f"        {GREY}{note}{RESET}\n"
    return line


def legend(emoji=False):
    return (f"  {verdict_label(OK, emoji)} low risk   {verdict_label(CHECK, emoji)} check the game's rules   "
            f"{verdict_label(NO, emoji)} the game's rules say no\n")


def report_screen(name, detail_text, rules, settings=None, summary="", on_file=True, emoji=False, sources=None):
    """The report of one game: `settings` is six (text, on) pairs, or None in rules-only mode;
    `summary` the expected summary line or ""; `on_file` false for a game without rules of its own;
    `sources` what its record's "Sources: " line shows, None for a record without sources."""
    screen = BANNER + f"  {BOLD}{name}{RESET}\n" + f"  {GREY}{detail_text}{RESET}\n" + "\n"
    for index, feature in enumerate(FEATURES):
        screen += feature_line(feature, rules[index], None if settings is None else settings[index], emoji)
    sources_line = "" if sources is None else f"  {GREY}Sources: {sources}{RESET}\n"
    screen += "\n" + summary + sources_line + ("" if on_file else NO_RULES_ON_FILE) + "\n"
    return screen + legend(emoji) + GUIDE
