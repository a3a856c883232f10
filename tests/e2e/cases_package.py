"""The .exe as a Windows tool: what it imports, its version resource, its manifest, no symbols."""

import re
import subprocess
import unittest
import xml.dom.minidom
from pathlib import Path

import pefile

from harness import Run
from wine_prefix import wine_command

ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
SETTINGS_2019 = "http://schemas.microsoft.com/SMI/2019/WindowsSettings"
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
RT_VERSION = 16
RT_MANIFEST = 24


def resource(pe, type_id, name_id):
    """The bytes of resource `name_id` of type `type_id` (its first language), or None."""
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != type_id:
            continue
        for name in entry.directory.entries:
            if name.id == name_id:
                data = name.directory.entries[0].data.struct
                return pe.get_data(data.OffsetToData, data.Size)
    return None


def activation_context_messages(exe, env):
    """What Wine says about the activation context while it starts `exe`."""
    env = dict(env, WINEDEBUG="-all,err+actctx,fixme+actctx")
    result = subprocess.run(wine_command("wine", exe, "--list"), env=env, capture_output=True, timeout=120)
    return [line for line in result.stderr.decode(errors="replace").splitlines() if "actctx" in line]


class WindowsBinary(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.exe = Path(Run.args.exe)
        cls.pe = pefile.PE(str(cls.exe))

    def test_imports_only_windows_system_dlls(self):
        dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", str(self.exe)], capture_output=True, text=True,
                              check=True).stdout
        dlls = {name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)}
        self.assertTrue(dlls)
        self.assertLessEqual(dlls, {"kernel32.dll", "msvcrt.dll", "advapi32.dll"}, dlls)

    def test_version_resource_carries_the_project_version(self):
        self.assertIsNotNone(Run.args.version, "run with --version")
        numbers = tuple(int(part) for part in Run.args.version.split("-")[0].split("."))
        self.assertEqual(len(numbers), 3)
        strings = {}
        for info in self.pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                for table in info.StringTable:
                    self.assertEqual(table.LangID, b"040904B0")
                    strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
        self.assertEqual(strings, {
            "FileDescription": "Duskmere Game Checker: what Duskmere Saturation may do in your games",
            "FileVersion": Run.args.version,
            "InternalName": "duskmere-game-checker",
            "LegalCopyright": "\u00a9 2026 the Duskmere Game Checker developers",
            "OriginalFilename": "duskmere-game-checker.exe",
            "ProductName": "Duskmere Game Checker",
            "ProductVersion": Run.args.version,
        })
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        packed = (numbers[0] << 16 | numbers[1], numbers[2] << 16)
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), packed)
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), packed)
        self.assertEqual(fixed.FileType, 1)  # VFT_APP
        self.assertIsNotNone(resource(self.pe, RT_VERSION, 1))

    def test_manifest_declares_what_the_program_needs(self):
        data = resource(self.pe, RT_MANIFEST, 1)
        self.assertIsNotNone(data, "no RT_MANIFEST resource 1")
        document = xml.dom.minidom.parseString(data)  # raises on a manifest that is not well-formed
        root = document.documentElement
        self.assertEqual((root.namespaceURI, root.localName), (ASM_V1, "assembly"))

        def only(namespace, name):
            found = document.getElementsByTagNameNS(namespace, name)
            self.assertEqual(len(found), 1, name)
            return found[0]

        identity = only(ASM_V1, "assemblyIdentity")
        self.assertEqual(identity.getAttribute("version"), Run.args.version.split("-")[0] + ".0")
        self.assertEqual(only(ASM_V3, "requestedExecutionLevel").getAttribute("level"), "asInvoker")
        self.assertEqual(only(COMPATIBILITY, "supportedOS").getAttribute("Id"), WINDOWS_10)
        self.assertEqual(only(SETTINGS_2016, "longPathAware").firstChild.data, "true")
        self.assertEqual(only(SETTINGS_2019, "activeCodePage").firstChild.data, "UTF-8")

    def test_wine_loads_the_manifest(self):
        self.assertEqual(activation_context_messages(Run.prefix.drive_c / "checker" / self.exe.name, Run.prefix.env),
                         [])
        # The same .exe with its manifest broken in one byte must be reported, or the check above
        # proves nothing.
        data = self.exe.read_bytes()
        self.assertEqual(data.count(b"manifestVersion="), 1)
        broken = Run.prefix.drive_c / "checker" / "broken-manifest.exe"
        broken.write_bytes(data.replace(b"manifestVersion=", b"manifestVersion<"))
        try:
            self.assertTrue(activation_context_messages(broken, Run.prefix.env))
        finally:
            broken.unlink()

    def test_no_symbols_or_debug_sections(self):
        self.assertEqual(self.pe.FILE_HEADER.PointerToSymbolTable, 0)
        self.assertEqual(self.pe.FILE_HEADER.NumberOfSymbols, 0)
        self.assertEqual(self.pe.FILE_HEADER.TimeDateStamp, 0)
        names = [section.Name.rstrip(b"\0").decode() for section in self.pe.sections]
        self.assertFalse([name for name in names if name.startswith((".debug", "/"))], names)
