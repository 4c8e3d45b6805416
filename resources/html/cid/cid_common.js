// What every caller popup page shares. Every text from the program is set
// with textContent: names, memos and messages are never read as HTML. Each
// such text is isolated, so a name that ends in an open right-to-left
// override cannot reorder the number or label beside it; a line that joins
// such a text with others isolates it in a span of its own.
var Cid = (function () {
    'use strict';
    function byId(id) { return document.getElementById(id); }
    function textOf(text) { return text === undefined || text === null ? '' : String(text); }
    function setText(id, text) {
        var e = byId(id);
        if (!e) return;
        e.textContent = textOf(text);
        e.style.unicodeBidi = 'isolate';
    }
    function isolated(text) {
        var s = document.createElement('span');
        s.textContent = textOf(text);
        s.style.unicodeBidi = 'isolate';
        return s;
    }
    // The element's line from pieces: strings are the page's own text,
    // other pieces the isolated spans of the texts it was handed.
    function setPieces(id, pieces) {
        var e = byId(id);
        if (!e) return;
        e.textContent = '';
        pieces.forEach(function (p) { e.appendChild(typeof p === 'string' ? document.createTextNode(p) : p); });
        e.style.unicodeBidi = 'isolate';
    }
    function show(id, on) {
        var e = byId(id);
        if (e) e.classList.toggle('hidden', !on);
    }
    function setSize(flag) {
        byId('cid').classList.toggle('small', flag === 0);
    }
    function joinDetail(company, team, title) {
        var pieces = [];
        [company, team, title].filter(function (p) { return p; }).forEach(function (p) {
            if (pieces.length) pieces.push(' / ');
            pieces.push(isolated(p));
        });
        return pieces;
    }
    // The name line: name and dashed number in brackets, or the number alone.
    function nameLine(name, phone) {
        return String(name || '').trim() ? [isolated(name), '(' + textOf(phone) + ')'] : [textOf(phone)];
    }
    function fillInfo(time, linePrefix, line, icon, name, phone, company, team, title) {
        setText('callTime', time);
        setText('lineText', linePrefix + line);
        show('callerInfoIcon', icon === 1);
        setPieces('nameText', nameLine(name, phone));
        setPieces('detailText', joinDetail(company, team, title));
        posiTooltipDisable(byId('detailText'), [company, team, title].filter(function (p) { return p; }).join('\n'));
        marqueeText('#nameText');
    }
    function fillMemo(caption, time, listBtn, leftBtn, rightBtn, memo) {
        setText('callMemoCaption', caption);
        setText('callMemoTime', time);
        setText('callMemoText', memo);
        show('btnCallMemo_listBtn', listBtn === 1);
        show('btnCallMemo_leftBtn', leftBtn === 1);
        show('btnCallMemo_rightBtn', rightBtn === 1);
    }
    // A name wider than its box scrolls left after 500 ms.
    function marqueeText(selector) {
        var $e = $(selector);
        if (!$e.length || $e[0].scrollWidth <= $e.parent().width()) return;
        setTimeout(function () {
            $e.marquee({ duration: 5000, gap: 50, delayBeforeStart: 1000, duplicated: true });
        }, 500);
    }
    function slimScrollbar(selector) {
        $(selector).mCustomScrollbar({ theme: 'dark', scrollInertia: 300 });
    }
    // The tooltip shows only when the line is cut.
    function posiTooltipDisable(el, tooltip) {
        if (!el) return;
        if (el.scrollWidth > el.clientWidth) el.title = tooltip; else el.removeAttribute('title');
    }
    // One-second tickers the pages start and stop by name.
    var tickers = {};
    function startTicker(name, fn) {
        if (tickers[name]) return false;
        var t = 0;
        fn(0);
        tickers[name] = setInterval(function () { t += 1; fn(t); }, 1000);
        return true;
    }
    function stopTicker(name) {
        if (tickers[name]) { clearInterval(tickers[name]); delete tickers[name]; }
    }
    function stopAllTickers() { Object.keys(tickers).forEach(stopTicker); }
    function clock(seconds) {
        function two(n) { return (n < 10 ? '0' : '') + n; }
        var h = Math.floor(seconds / 3600), m = Math.floor(seconds / 60) % 60, s = seconds % 60;
        return h > 0 ? two(h) + ':' + two(m) + ':' + two(s) : two(m) + ':' + two(s);
    }
    // The frame of the state panel pulses once a second (cid.css).
    function pulseStatePanel() {
        var panel = byId('statePanel');
        if (panel) panel.classList.add('pulse');
    }
    function blink($e, times, ms) {
        for (var i = 0; i < times; i += 1) $e.fadeOut(ms).fadeIn(ms);
    }
    function noKeys() {
        ['contextmenu', 'dragstart', 'selectstart', 'keydown'].forEach(function (n) {
            document.addEventListener(n, function (e) { e.preventDefault(); });
        });
    }
    // The popup has no caption: a left press on the page, away from its
    // controls, asks the program to move the window with the pointer.
    function dragArea() {
        document.addEventListener('mousedown', function (e) {
            if (e.button !== 0 || !window.hvPost) return;
            var el = e.target;
            if (el && el.closest && el.closest('a, button, input, textarea, select, .btn, [id^="btn"], [id^="img"], .mCSB_scrollTools')) return;
            window.hvPost('cidWindowDrag');
        });
    }
    return { byId: byId, setText: setText, isolated: isolated, setPieces: setPieces, show: show, setSize: setSize,
             fillInfo: fillInfo, fillMemo: fillMemo, marqueeText: marqueeText, slimScrollbar: slimScrollbar,
             posiTooltipDisable: posiTooltipDisable, startTicker: startTicker, stopTicker: stopTicker,
             stopAllTickers: stopAllTickers, clock: clock, pulseStatePanel: pulseStatePanel, blink: blink,
             noKeys: noKeys, nameLine: nameLine, dragArea: dragArea };
}());

document.addEventListener('DOMContentLoaded', function () { Cid.noKeys(); Cid.dragArea(); Cid.pulseStatePanel(); });

function funcRefreshCallMemo(caption, time, listBtn, leftBtn, rightBtn, memo) {
    Cid.fillMemo(caption, time, listBtn, leftBtn, rightBtn, memo);
}
