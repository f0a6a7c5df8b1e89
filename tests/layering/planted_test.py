#!/usr/bin/env python3
"""The layering checker on small trees with planted includes: it fails on each edge the table
forbids, naming file, line and edge, and passes what the table allows."""

import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECKER = os.path.join(SOURCE, "tools", "layering", "check.py")
TABLE = os.path.join(SOURCE, "tools", "layering", "allowed.txt")


def includes(*headers):
    return "".join(f'#include "{h}"\n' for h in headers)


def without_transitional(table_text):
    return table_text.split("[to be removed]", 1)[0]


# (name, files of the tree, table text or None for the real table, exit status, output lines)
CASES = [
    ("an engine module including the game",
     {"engine/core/World.cpp": includes("engine/core/World.h", "game/board/GameController.h"),
      "engine/core/World.h": "", "game/board/GameController.h": ""},
     None, 1, ["engine/core/World.cpp:2: engine/core -> game/board is not allowed"]),
    ("game code reaching a backend",
     {"game/board/Block.cpp": "// a block\n" + includes("engine/core/Object.h", "engine/platform/sdl/SdlPlatform.h"),
      "engine/core/Object.h": "", "engine/platform/sdl/SdlPlatform.h": ""},
     None, 1, ["game/board/Block.cpp:3: game/board -> engine/platform/sdl is not allowed"]),
    ("the board model reaching the engine",
     {"game/board/model/Board.cpp": includes("game/board/model/Board.h", "engine/core/Log.h"),
      "game/board/model/Board.h": "", "engine/core/Log.h": ""},
     None, 1, ["game/board/model/Board.cpp:2: game/board/model -> engine/core is not allowed"]),
    ("a header including upward, found through its own folder",
     {"engine/ui/UIButton.h": includes("UISprite.h"), "engine/ui/UISprite.h": includes("scenes/UiKit.h"),
      "scenes/UiKit.h": ""},
     None, 1, ["engine/ui/UISprite.h:1: engine/ui -> scenes is not allowed"]),
    ("the game's direction once the circle is untangled",
     {"game/board/Block.cpp": "\n" * 6 + includes("game/shell/UIController.h"),
      "game/shell/UIController.cpp": includes("game/board/Block.h", "game/progress/UserData.h"),
      "game/board/Block.h": "", "game/shell/UIController.h": "", "game/progress/UserData.h": ""},
     without_transitional, 1, ["game/board/Block.cpp:7: game/board -> game/shell is not allowed"]),
    ("the tree's header spelled with angle brackets",
     {"game/shell/Hud.cpp": "#include <vector>\n#include <engine/render/gl/GlRenderer.h>\n#include <app/Missing.h>\n",
      "engine/render/gl/GlRenderer.h": ""},
     None, 1, ["game/shell/Hud.cpp:2: game/shell -> engine/render/gl is not allowed"]),
    ("folders and headers the table does not know",
     {"game/extra/Thing.cpp": includes("engine/core/Object.h"),
      "scenes/GameScene.cpp": includes("engine/sound/Clip.h"),
      "engine/core/Object.h": "", "engine/sound/Clip.h": ""},
     None, 1, ["engine/sound/Clip.h: is in no module of the table",
               "game/extra/Thing.cpp: is in no module of the table",
               "scenes/GameScene.cpp:1: engine/sound/Clip.h is in no module of the table"]),
    ("downward includes, relative ones and others' headers pass",
     {"tests/game/ScreenTests.cpp": includes("GameFixture.h", "tests/support/TempFolder.h", "gtest/gtest.h"),
      "tests/game/GameFixture.h": includes("app/GameApp.h", "engine/platform/headless/HeadlessPlatform.h"),
      "tests/support/TempFolder.h": "", "app/GameApp.h": includes("scenes/GameScene.h"),
      "scenes/GameScene.h": includes("game/shell/UIController.h", "engine/ui/UIRoot.h"),
      "game/shell/UIController.h": includes("game/board/GameController.h"),
      "game/board/GameController.h": includes("game/board/model/Board.h", "engine/core/World.h"),
      "game/board/model/Board.h": "", "engine/ui/UIRoot.h": includes("engine/core/World.h"),
      "engine/core/World.h": "", "engine/platform/headless/HeadlessPlatform.h": ""},
     without_transitional, 0, ["11 includes in 11 files keep to table.txt"]),
    ("an allowance to be removed that nothing uses any more is named",
     {"game/shell/Hud.cpp": includes("game/progress/UserData.h"), "game/progress/UserData.h": ""},
     "@engine = engine/core\nengine/core ->\ngame/progress -> @engine\ngame/shell -> game/progress\n"
     "[to be removed]\ngame/progress -> game/shell  # the navigator\n",
     0, ["table.txt:6: note: game/progress -> game/shell is no longer used; its allowance can go",
         "1 includes in 2 files keep to table.txt"]),
    ("a table naming a module with no rule of its own",
     {}, "engine/core ->\nengine/ui -> engine/core engine/tweens\n",
     2, ["table.txt:2: engine/tweens is not a module (no rule of its own)"]),
]


class PlantedIncludes(unittest.TestCase):
    def test_cases(self):
        with open(TABLE, encoding="utf-8") as f:
            real_table = f.read()
        for name, files, table, status, lines in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                for path, text in files.items():
                    os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                    with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                        f.write(text)
                table_path = TABLE
                if table is not None:
                    table_path = os.path.join(root, "table.txt")
                    with open(table_path, "w", encoding="utf-8") as f:
                        f.write(table(real_table) if callable(table) else table)
                run = subprocess.run([sys.executable, CHECKER, "--root", root, "--table", table_path],
                                     capture_output=True, text=True, check=False)
                output = (run.stdout + run.stderr).replace(root + os.sep, "").splitlines()
                if not any("note:" in line for line in lines):
                    # The real table's allowances to be removed go unused in a small tree.
                    output = [line for line in output if "note:" not in line]
                if status == 1:
                    self.assertEqual(output[-1].split(" ")[1:3], ["include(s)", "break"], output)
                    output = output[:-1]
                self.assertEqual(output, lines)
                self.assertEqual(run.returncode, status, output)


if __name__ == "__main__":
    unittest.main()
