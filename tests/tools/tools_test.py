#!/usr/bin/python3
"""Checks of the measures the tests judge outputs by: each case a small input whose right answer is known.

Run: /usr/bin/python3 tests/tools/tools_test.py   (ctest: tools_test, label unit_tools)
The lints check themselves (ooxml_lint.py --self-test, iwork_lint.py --self-test, run by the writer suites).
LibreOffice is not needed: every output here is read without it.
"""
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import ooxml_lint  # noqa: E402
import textsim  # noqa: E402

PY = sys.executable


def run(*args):
    r = subprocess.run(list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return r.returncode, r.stdout.decode("utf-8", "replace")


class Scratch(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="tools_test.")
        self.addCleanup(self.tmp.cleanup)

    def write(self, name, data):
        path = os.path.join(self.tmp.name, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data.encode("utf-8") if isinstance(data, str) else data)
        return path


class TextSimilarity(Scratch):
    def score(self, ref, out, name="out.txt", *extra):
        ref_path = self.write("ref.txt", ref)
        out_path = out if os.path.exists(str(out)) else self.write(name, out)
        code, printed = run(PY, os.path.join(HERE, "textsim.py"), "unused.pdf", out_path, "--ref-text", ref_path,
                            *extra)
        self.assertEqual(code, 0)
        return float(printed.strip())

    def test_scores_of_known_texts(self):
        cases = [
            # (what, reference, output, score)
            ("the same words", "The quick brown fox", "the  quick\nbrown fox", 1.0),
            ("halves swapped: half the words in order", "a b c d", "c d a b", 0.5),
            ("a word lost", "one two three four", "one two four", 2 * 3 / 7),
            ("a line-end hyphen joins the word", "an example here", "an exam-\nple here", 1.0),
            ("full-width letters and case fold", "full width", "\uff26\uff55\uff4c\uff4c WIDTH", 1.0),
            ("each ideograph a word", "\u65e5\u672c\u8a9e", "\u65e5\u672c", 2 * 2 / 5),
            ("both empty", "", "", 1.0),
            ("no words out", "some text", "", 0.0),
            ("words out of nothing", "", "some text", 0.0),
        ]
        for what, ref, out, want in cases:
            with self.subTest(what):
                self.assertAlmostEqual(self.score(ref, out), want, places=4)

    def test_csv_folder_reads_pages_in_number_order(self):
        for n, word in ((10, "ten"), (2, "two"), (1, "one")):
            self.write("csv/Page%d.csv" % n, word + "\n")
        self.assertEqual(self.score("one two ten", os.path.join(self.tmp.name, "csv")), 1.0)

    def test_docx_text_read_from_the_package_includes_text_boxes(self):
        path = self.write("t.docx", ooxml_lint.make_package(body='<w:p><w:r><w:t>Body words</w:t></w:r><w:r><w:pict>'
                                                                 '<v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>'
                                                                 'boxed words</w:t></w:r></w:p></w:txbxContent>'
                                                                 '</v:textbox></v:shape></w:pict></w:r></w:p>'))
        self.assertEqual(self.score("Body words boxed words", path, "t.docx", "--via", "xml"), 1.0)

    def test_epub_reads_the_spine_order(self):
        opf = ('<package xmlns="http://www.idpf.org/2007/opf"><manifest><item id="a" href="a.xhtml"/>'
               '<item id="b" href="b.xhtml"/></manifest><spine><itemref idref="b"/><itemref idref="a"/></spine>'
               '</package>')
        path = os.path.join(self.tmp.name, "book.epub")
        with zipfile.ZipFile(path, "w") as z:
            z.writestr("META-INF/container.xml", '<container><rootfiles><rootfile full-path="OEBPS/c.opf"/>'
                                                 '</rootfiles></container>')
            z.writestr("OEBPS/c.opf", opf)
            z.writestr("OEBPS/a.xhtml", "<html><head><title>skip me</title></head><body><p>second</p></body></html>")
            z.writestr("OEBPS/b.xhtml", "<html><body><p>first</p><style>p {}</style></body></html>")
        self.assertEqual(self.score("first second", path), 1.0)

    def test_words(self):
        self.assertEqual(textsim.words("Don't-\n stop 3.5\u00ad"), ["don", "tstop", "3", "5"])


class TableSimilarity(Scratch):
    TRUTH = '"Region","Q1","Q2"\n"North","12","7"\n"South","3",""\n'

    def score(self, output_name, output):
        truth = self.write("truth/table1.csv", self.TRUTH)
        out = self.write(output_name, output)
        code, printed = run(PY, os.path.join(HERE, "tablesim.py"), os.path.dirname(truth), out)
        self.assertEqual(code, 0, printed)
        return float(printed.strip())

    def test_scores_of_known_tables(self):
        cases = [
            ("the same grid", "t.csv", self.TRUTH, 1.0),
            ("flattened into one column", "t.csv", "Region\nQ1\nQ2\nNorth\n12\n7\nSouth\n3\n", 0.0),
            ("transposed", "t.csv", "Region,North,South\nQ1,12,3\nQ2,7,\n", 0.0),
            # 10 relations expected, the 7 among the first two rows found: precision 1, recall 7/10
            ("last row lost", "t.csv", "Region,Q1,Q2\nNorth,12,7\n", 2 * (7 / 10) / (1 + 7 / 10)),
            ("an HTML table with a colspan", "t.html",
             "<table><tr><td>Region</td><td>Q1</td><td>Q2</td></tr><tr><td>North</td><td>12</td><td>7</td></tr>"
             "<tr><td>South</td><td colspan='2'>3</td></tr></table>", 1.0),
        ]
        for what, name, output, want in cases:
            with self.subTest(what):
                self.assertAlmostEqual(self.score(name, output), want, places=4)

    def test_docx_merged_cell_counts_in_its_first_row_only(self):
        w = ooxml_lint.W_NS[1:-1]
        cell = lambda text, merge="": "<w:tc><w:tcPr>%s</w:tcPr><w:p><w:r><w:t>%s</w:t></w:r></w:p></w:tc>" % (
            merge, text)
        rows = [cell("Region") + cell("Q1") + cell("Q2"), cell("North") + cell("12") + cell("7"),
                cell("South") + cell("3") + cell("7", '<w:vMerge/>')]
        body = "<w:tbl>%s</w:tbl>" % "".join("<w:tr>%s</w:tr>" % r for r in rows)
        self.assertIn(w, ooxml_lint.W_DECL)
        self.assertEqual(self.score("t.docx", ooxml_lint.make_package(body=body + "<w:p/>")), 1.0)


class ReaderCheck(Scratch):
    def check(self, path):
        return run("bash", os.path.join(HERE, "check_output.sh"), path)

    def test_verdicts_without_office_readers(self):
        cases = [
            ("UTF-8 text", "a.txt", "Hello world\r\n".encode("utf-8"), 0, "utf-8: ok words=2"),
            ("broken UTF-8", "b.txt", b"caf\xe9\r\n", 1, "utf-8: FAIL not valid UTF-8"),
            ("empty text", "c.txt", b"", 1, "utf-8: FAIL empty file"),
            ("a CSV file", "d.csv", b'"a","b"\r\n"1","2"\r\n', 0, "csv: ok files=1 rows=2"),
            ("an unclosed quote", "e.csv", b'"a,b\r\n', 1, "csv: FAIL"),
            ("an unknown type", "f.xyz", b"x", 1, "format: FAIL no reader knows .xyz"),
        ]
        for what, name, data, status, line in cases:
            with self.subTest(what):
                code, out = self.check(self.write(name, data))
                self.assertEqual(code, status, out)
                self.assertIn(line, out)
                self.assertTrue(out.rstrip().endswith(("PASS " if status == 0 else "FAIL ") +
                                                      os.path.join(self.tmp.name, name)), out)

    def test_csv_folder(self):
        self.write("pages/Page1.csv", '"x"\r\n')
        self.write("pages/Page2.csv", '"y"\r\n"z"\r\n')
        code, out = self.check(os.path.join(self.tmp.name, "pages"))
        self.assertEqual(code, 0, out)
        self.assertIn("csv: ok files=2 rows=3", out)


try:
    import fitz
except ImportError:
    fitz = None


@unittest.skipIf(fitz is None, "python3-fitz is not installed")
class RenderedPageChecks(Scratch):
    def pdf(self, draw):
        doc = fitz.open()
        page = doc.new_page(width=300, height=200)
        draw(page)
        path = os.path.join(self.tmp.name, "r%d.pdf" % len(os.listdir(self.tmp.name)))
        doc.save(path)
        return path

    def test_hidden_text(self):
        def covered(page):
            page.insert_text((50, 100), "Covered words", fontsize=12)
            page.draw_rect(fitz.Rect(40, 80, 200, 110), color=None, fill=(1, 1, 1))

        def behind(page):
            page.draw_rect(fitz.Rect(40, 80, 200, 110), color=None, fill=(0.9, 0.9, 0.9))
            page.insert_text((50, 100), "Shaded words", fontsize=12)

        cases = [("text under a later fill", covered, "hidden 1 of 1 spans"),
                 ("a fill drawn before the text", behind, "hidden 0 of 1 spans")]
        for what, draw, want in cases:
            with self.subTest(what):
                code, out = run(PY, os.path.join(HERE, "hidden_text.py"), self.pdf(draw))
                self.assertEqual((code, out.strip()), (0, want))

    def test_struck_text(self):
        def through(page):
            page.insert_text((50, 100), "struck", fontsize=12)
            page.draw_line((45, 96), (95, 96), width=0.5)

        def under(page):
            page.insert_text((50, 100), "underlined", fontsize=12)
            page.draw_line((50, 102), (110, 102), width=0.5)

        cases = [("a rule through the word's middle", through, "struck 1 of 1 words"),
                 ("an underline below the baseline", under, "struck 0 of 1 words")]
        for what, draw, want in cases:
            with self.subTest(what):
                code, out = run(PY, os.path.join(HERE, "struck_text.py"), self.pdf(draw))
                self.assertEqual((code, out.strip()), (0, want))


if __name__ == "__main__":
    unittest.main()
