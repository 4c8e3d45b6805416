// The click-to-call announcement: the program fills it through
// funcShow_CtcInfo; every text is set as text, never read as HTML.
(function () {
    'use strict';
    var step = 0;
    // "전화 연결중" followed by none, one, two, then three dots.
    function tick() {
        Cid.setText('spanDots', '...'.slice(0, step));
        step = (step + 1) % 4;
    }
    document.addEventListener('DOMContentLoaded', function () {
        tick();
        setInterval(tick, 800);
    });
}());

function funcShow_CtcInfo(callee_name, callee_phoneNo, ment) {
    Cid.setText('ptextCallee_name', callee_name);
    Cid.setText('divCallee_phoneNo', callee_phoneNo);
    Cid.setText('divMent', ment);
    Cid.marqueeText('#ptextCallee_name');
}
