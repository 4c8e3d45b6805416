// The conversation page. The program hands rows over as JSON; every text of
// a row is set with textContent, so a message is never read as markup, and
// isolated, so its direction never reorders the time or result beside it.
var SmsChat = (function () {
    'use strict';
    var scrollBound = false;

    function list() { return document.getElementById('smsList'); }
    function el(tag, cls, text) {
        var e = document.createElement(tag);
        if (cls) e.className = cls;
        if (text !== undefined && text !== null) {
            e.textContent = String(text);
            e.style.unicodeBidi = 'isolate';
        }
        return e;
    }
    function external() { return window.external || {}; }

    function picture(path) {
        var box = el('div', 'img');
        var frame = el('div', 'frame');
        var img = document.createElement('img');
        img.alt = '이미지를 찾을 수 없습니다.';
        img.addEventListener('error', function () { box.classList.add('broken'); });
        // The program serves the pictures it handed over under our own scheme;
        // a picture the PC could not get has no file.
        if (path) img.src = 'hvres://app/local/' + encodeURIComponent(String(path));
        else box.classList.add('broken');
        frame.appendChild(img);
        var save = el('a', 'save', 'PC에 저장');
        // The program puts up the save dialog and writes the picture.
        save.addEventListener('click', function () { external().SavePicture(String(path)); });
        box.appendChild(frame);
        box.appendChild(save);
        return box;
    }

    function buildItem(row) {
        var item = el('div', 'sms_item');
        item.id = String(row.id);
        var sent = row.direct === 1;
        var wrap = el('div', sent ? 'send_type' : 'receive_type');
        var bubble = el('div', 'sms_box');
        if (sent) bubble.appendChild(el('div', 'type', row.hasMms === 1 ? '[Web발신]' : ''));
        if (row.hasMms === 1 && Array.isArray(row.mms)) row.mms.forEach(function (p) { bubble.appendChild(picture(p)); });
        bubble.appendChild(el('div', 'txt', row.msg));
        var info = el('div', 'info_txts');
        info.appendChild(el('strong', null, row.type));
        info.appendChild(el('span', 'result', row.result));
        info.appendChild(document.createElement('br'));
        info.appendChild(el('span', 'day', row.day));
        info.appendChild(document.createElement('br'));
        info.appendChild(el('span', 'time', row.time));
        if (row.kind === 5) {
            info.appendChild(document.createElement('br'));
            var resend = el('a', 'btn_resend', '재전송');
            var id = String(row.id);
            resend.addEventListener('click', function () { external().SmsForward(id); });
            info.appendChild(resend);
        }
        if (sent) { wrap.appendChild(info); wrap.appendChild(bubble); } else { wrap.appendChild(bubble); wrap.appendChild(info); }
        item.appendChild(wrap);
        return item;
    }

    function atBottom(l) { return l.scrollHeight - l.scrollTop <= l.clientHeight + 20; }

    // The program answers a request for more rows later, with AddMessage:
    // rows put above keep the rows in view where they were.
    function onScroll() {
        var l = list();
        if (l.scrollTop === 0) external().GetMoreMessageTop();
        else if (l.scrollHeight - l.scrollTop <= l.clientHeight) external().GetMoreMessageBottom();
    }

    function AddMessage(s) {
        var msg = JSON.parse(s);
        var l = list();
        var wasAtBottom = atBottom(l);
        var items = Array.isArray(msg.items) ? msg.items : [];
        var frag = document.createDocumentFragment();
        if (msg.isDirection === 1) {
            items.forEach(function (row) { frag.appendChild(buildItem(row)); });
            l.appendChild(frag);
        } else {
            items.forEach(function (row) { frag.insertBefore(buildItem(row), frag.firstChild); });
            var height = l.scrollHeight, top = l.scrollTop;
            l.insertBefore(frag, l.firstChild);
            if (msg.setScroll === 0) l.scrollTop = top + (l.scrollHeight - height);
        }
        if (msg.setScroll === 1 || (msg.setScroll === 2 && wasAtBottom)) l.scrollTop = l.scrollHeight;
        if (!scrollBound) { l.addEventListener('scroll', onScroll); scrollBound = true; }
        external().AddMessageComplete();
    }

    function DelMessageAll() {
        var l = list();
        while (l.firstChild) l.removeChild(l.firstChild);
    }

    function RefreshMessageResult(s) {
        var msg = JSON.parse(s);
        var item = document.getElementById(String(msg.id));
        if (!item) return;
        var result = item.querySelector('.info_txts .result');
        if (result && result.textContent.indexOf('(대기)') >= 0)
            result.textContent = result.textContent.replace('(대기)', String(msg.result));
    }

    document.addEventListener('keydown', function (e) {
        if (e.key === 'F5' || e.key === 'Backspace') e.preventDefault();
    });

    return { AddMessage: AddMessage, DelMessageAll: DelMessageAll, RefreshMessageResult: RefreshMessageResult };
})();
function AddMessage(s) { SmsChat.AddMessage(s); }
function DelMessageAll() { SmsChat.DelMessageAll(); }
function RefreshMessageResult(s) { SmsChat.RefreshMessageResult(s); }
