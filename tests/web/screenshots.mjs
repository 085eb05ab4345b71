// Pictures of the browser build for eyes: the hub, the forge, a battle and gem mining, reached by
// real taps, in a phone's portrait and landscape and on a desktop, in English, Japanese and Hindi.
//   node tests/web/screenshots.mjs [OUT_DIR]      (default build/web-shots)
import path from 'node:path';

import { center, launch, playGame, prepareSave, repo, serve, settledPlayer, sleep, waitInspect } from './harness.mjs';

const out = path.resolve(process.argv[2] || path.join(repo, 'build/web-shots'));
const VIEWPORTS = {
  portrait: { viewport: [390, 844], scale: 3, mobile: true },
  landscape: { viewport: [844, 390], scale: 3, mobile: true },
  desktop: { viewport: [1280, 800], scale: 1, mobile: false },
};
const LANGUAGES = { en: 0, ja: 9, hi: 21 };

// A player some way in: a katana, materials, the mine open.
const save = lang => settledPlayer([
  `store set lcase int ${lang}`, 'store set isupdate bool true', 'store set kfirstH1 int 1',
  'store set kfirstH2 int 1', 'store set lvMine int 8', 'store set lvWood int 8', 'store set pine int 3',
  'store set oak int 2', 'store set gold int 1', 'store set kcoin int 2480', 'store set kcash int 37',
  'store set kListID string "Kt1|Kt2"', 'store set Kt1 string "1|Katana 1|img/kata/normal/5.png|35|185|185|0|0"',
  'store set Kt2 string "2|Katana 2|img/kata/wood/3.png|17|89|89|0|0"', 'store set kTotalKata int 2',
  'store set KKataSpeed int 20']);

const tapNode = async (page, query) => page.tap(...center(await waitInspect(page, query)));

const SCREENS = {
  async hub() {},
  async forge(page) {
    await tapNode(page, 'tag 8');
    await tapNode(page, 'node 0');
    await tapNode(page, 'tag 4');
    await waitInspect(page, 'node spPointer');
    await sleep(800);
  },
  async battle(page) {
    await tapNode(page, 'tag 5');
    await sleep(1300);
    await tapNode(page, 'node btGo');
    await sleep(3500);
  },
  async gems(page) {
    await tapNode(page, 'tag 2');
    await sleep(1300);
    await tapNode(page, 'node btStartt');
    await waitInspect(page, 'node 0');
    await sleep(1500);
  },
};

const server = await serve();
const browser = await launch();
let taken = 0;
try {
  for (const [lang, number] of Object.entries(LANGUAGES)) {
    for (const [shape, options] of Object.entries(VIEWPORTS)) {
      for (const [screen, reach] of Object.entries(SCREENS)) {
        const context = await browser.newContext();
        await prepareSave(browser, server, context, save(number));
        const page = await playGame(browser, server, { ...options, context });
        await reach(page);
        const file = path.join(out, `${screen}-${shape}-${lang}.png`);
        await page.screenshot(file);
        taken++;
        await page.close();
      }
    }
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(`${taken} screenshots in ${out}`);
