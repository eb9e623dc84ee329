// Printing through the browser: the print image on one landscape sheet, as the browser's print
// dialog (or its "Save as PDF") receives it.
"use strict";
const fs = require("fs");
const path = require("path");
const P = require("../lib/program.js");

// Page count and each page's size in points, from the PDF's page objects.
function pdfPages(pdf) {
  const text = pdf.toString("latin1");
  const pages = [];
  const re = /\/Type\s*\/Page(?!s)[\s\S]*?\/MediaBox\s*\[\s*([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s*\]/g;
  for (let m; (m = re.exec(text));) pages.push({ width: Number(m[3]) - Number(m[1]), height: Number(m[4]) - Number(m[2]) });
  return pages;
}

module.exports = {
  async printImageOnOneLandscapePage(opts, lib) {
    const { server, url } = await lib.startServer(opts.site);
    const browser = await lib.launch();
    try {
      const page = await browser.newPage();
      // The browser's print dialog, which a headless browser never closes, stands in as a recorder;
      // page.pdf then prints what the dialog would.
      await page.evaluateOnNewDocument(() => {
        window.printDialogs = 0;
        window.print = () => { ++window.printDialogs; };
      });
      await page.goto(url);
      await P.waitForIntro(page);
      await P.settle(page);
      await P.click(page, 510, 565);
      await P.settle(page);
      await P.click(page, 600, 200);  // something coloured to print
      await P.settle(page);
      await page.keyboard.press("p");
      await page.waitForFunction(() => Module.pintaloo.printed > 0, { timeout: 20000 });
      await P.settle(page);
      const sheet = await page.evaluate(() => {
        const sheets = [...document.querySelectorAll("#print-area .sheet")];
        if (sheets.length !== 1) return { count: sheets.length };
        const c = sheets[0];
        const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
        const at = (x, y) => { const i = (y * c.width + x) * 4; return [d[i], d[i + 1], d[i + 2]]; };
        // Along the middle row from the left, the first ink is the picture's black frame.
        const y = c.height >> 1;
        let x = 0;
        while (x < c.width && at(x, y).join() === "255,255,255") ++x;
        return { count: 1, width: c.width, height: c.height, margin: x, edge: x < c.width ? at(x, y) : null };
      });
      if (sheet.count !== 1) throw new Error(`the print area holds ${sheet.count} sheets`);
      const dialogs = await page.evaluate(() => window.printDialogs);
      if (dialogs !== 1) throw new Error(`the print dialog opened ${dialogs} times`);
      if (!(sheet.width > sheet.height)) throw new Error(`the print image is not landscape: ${sheet.width} x ${sheet.height}`);
      if (!sheet.edge || sheet.edge.join() !== "0,0,0") throw new Error(`the print image has no black frame: ${JSON.stringify(sheet)}`);
      await page.emulateMediaType("print");
      const pdf = Buffer.from(await page.pdf({ preferCSSPageSize: true, printBackground: true }));
      fs.writeFileSync(path.join(opts.artifacts, "print.pdf"), pdf);
      const pages = pdfPages(pdf);
      if (pages.length !== 1) throw new Error(`the print is ${pages.length} pages, not one`);
      if (!(pages[0].width > pages[0].height)) throw new Error(`the sheet is not landscape: ${JSON.stringify(pages[0])}`);
    } finally {
      await browser.close();
      server.close();
    }
  },
};
