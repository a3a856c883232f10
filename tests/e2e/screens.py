"""Expected screens, spelled with the tests' own names for the escapes."""

ESC = "\x1b"
LILAC = ESC + "[38;2;201;182;255m"
BOLD = ESC + "[1m"
GREY = ESC + "[90m"
YELLOW = ESC + "[93m"
RED = ESC + "[91m"
GREEN = ESC + "[92m"
RESET = ESC + "[0m"
CLEAR = ESC + "[2J" + ESC + "[3J" + ESC + "[H"

BANNER = "\n  " + LILAC + BOLD + "\u263e  DUSKMERE GAME CHECKER" + RESET + "\n\n"
RULES_ONLY_HINT = "  " + YELLOW + "Duskmere Saturation settings not found, so it shows each game's rules only." + RESET + "\n"
KEY_HINT = "  " + GREY + "Type a number and press Enter to see what's okay. Q to quit." + RESET + "\n"
PROMPT = "\n  > "
BACK = "\n  " + GREY + "Press Enter to go back." + RESET


def list_screen(names, settings_found=False):
    if not names:
        return BANNER + "  No games found.\n\n"
    rows = "".join(f"  {GREY}{i:>3}.{RESET} {name}\n" for i, name in enumerate(names, 1))
    return BANNER + rows + "\n" + ("" if settings_found else RULES_ONLY_HINT) + KEY_HINT


def pick_message(count):
    return f"  {YELLOW}Pick a number from 1 to {count}.{RESET}\n"
