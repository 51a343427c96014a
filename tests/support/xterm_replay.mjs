// Replays what a program wrote to its terminal in a headless xterm and prints the screen at
// each given byte offset: every cell's character, colours and attributes, and the cursor.
//   node xterm_replay.mjs RAW ENDS COLS ROWS
// RAW holds the bytes; ENDS one offset a line (the end of the start-up, then of each key).
// For each offset:
//   screen COLS ROWS CURSOR_X CURSOR_Y HIDDEN SHAPE
// and then one line a cell, row by row: "FG BG ATTRS HEX". A colour is -1 (the terminal's
// default), a palette number or rgbRRGGBB; ATTRS are letters (b bold, d dim, i italic,
// u underline, k blink, r reverse, h hidden, s strike, o overline) or "-"; HEX is the cell's
// character in UTF-8. SHAPE is the cursor style last set (ESC [ n SP q), 0 when none was.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';

const require = createRequire(import.meta.url);
const { Terminal } = require('@xterm/headless');

const [rawPath, endsPath, colsArg, rowsArg] = process.argv.slice(2);
if (!rawPath || !endsPath) {
    process.stderr.write('usage: node xterm_replay.mjs RAW ENDS COLS ROWS\n');
    process.exit(2);
}
const cols = Number(colsArg || 80), rows = Number(rowsArg || 25);
const raw = readFileSync(rawPath);
const ends = readFileSync(endsPath, 'utf8').split('\n').filter(Boolean).map(Number);

const term = new Terminal({ cols, rows, allowProposedApi: true, scrollback: 0 });
// xterm.js keeps these to itself: follow them as the program sets them.
let hidden = false, shape = 0;
const privateMode = (set) => (params) => {
    for (const p of params)
        if (p === 25)
            hidden = !set;
    return false; // the terminal handles the sequence as usual
};
term.parser.registerCsiHandler({ prefix: '?', final: 'h' }, privateMode(true));
term.parser.registerCsiHandler({ prefix: '?', final: 'l' }, privateMode(false));
term.parser.registerCsiHandler({ intermediates: ' ', final: 'q' }, (params) => {
    shape = typeof params[0] === 'number' ? params[0] : 0;
    return false;
});
term.parser.registerEscHandler({ final: 'c' }, () => { // a full reset
    hidden = false;
    shape = 0;
    return false;
});

const write = (bytes) => new Promise((resolve) => term.write(bytes, resolve));

function colour(mode, value, isDefault, isRgb) {
    if (isDefault)
        return '-1';
    if (isRgb)
        return 'rgb' + value.toString(16).padStart(6, '0');
    return String(value);
}

function attrs(cell) {
    let out = '';
    if (cell.isBold()) out += 'b';
    if (cell.isDim()) out += 'd';
    if (cell.isItalic()) out += 'i';
    if (cell.isUnderline()) out += 'u';
    if (cell.isBlink()) out += 'k';
    if (cell.isInverse()) out += 'r';
    if (cell.isInvisible()) out += 'h';
    if (cell.isStrikethrough()) out += 's';
    if (cell.isOverline()) out += 'o';
    return out || '-';
}

function dump() {
    const buffer = term.buffer.active;
    const lines = [`screen ${cols} ${rows} ${buffer.cursorX} ${buffer.cursorY} ${hidden ? 1 : 0} ${shape}`];
    const cell = buffer.getNullCell();
    for (let y = 0; y < rows; ++y) {
        const line = buffer.getLine(buffer.viewportY + y);
        for (let x = 0; x < cols; ++x) {
            line.getCell(x, cell);
            const fg = colour(cell.getFgColorMode(), cell.getFgColor(), cell.isFgDefault(), cell.isFgRGB());
            const bg = colour(cell.getBgColorMode(), cell.getBgColor(), cell.isBgDefault(), cell.isBgRGB());
            const ch = cell.getChars() || ' ';
            lines.push(`${fg} ${bg} ${attrs(cell)} ${Buffer.from(ch, 'utf8').toString('hex')}`);
        }
    }
    return lines.join('\n') + '\n';
}

let at = 0;
const out = [];
for (const end of ends) {
    if (end > at)
        await write(raw.subarray(at, end));
    at = Math.max(at, end);
    out.push(dump());
}
process.stdout.write(out.join(''));
