// The incoming call page (697): ringing, answered with the guide steps, ended.
var CallIn = (function () {
    'use strict';
    var steps = 4, interval = 3;
    function showRingStep(n) {
        $('#ringPanel .step').each(function () {
            this.classList.toggle('on', Number(this.getAttribute('data-step')) === n);
        });
    }
    function ring(t) {
        showRingStep(t >= 10 ? 4 : t >= 7 ? 3 : t >= 3 ? 2 : 1);
        Cid.setText('ringCounter', t + '초 경과');
        $('#ringCounter').fadeTo(200, 0.4).fadeTo(200, 1);
        if (t >= 4 && t <= 10) {
            var ms = t >= 7 ? 250 : 500;
            $('#ringPanel .emph').fadeTo(ms, 0.2).fadeTo(ms, 1);
        }
    }
    // The guide pictures by icon key; a key of no picture shows none.
    var GUIDE_PICTURES = ['absence_ars', 'absence_call', 'absence_connect', 'absence_false', 'sms_receive',
                          'stay_call1', 'stay_call2', 'stay_call3', 'stay_call4', 'stay_step1', 'stay_step2',
                          'stay_step3', 'stay_step4', 'warning_call'];
    function showStepPictures() {
        $('#guideSteps .gstep').each(function () {
            var img = this.querySelector('.gimg');
            var key = this.getAttribute('data-image') || '';
            var known = GUIDE_PICTURES.indexOf(key) >= 0;
            img.classList.toggle('none', !known);
            if (known) img.src = '../img/guide_' + key + '.gif';
            else img.removeAttribute('src');
        });
    }
    function showGuideStep(n) {
        $('#guideSteps .gstep').each(function () {
            this.classList.toggle('on', Number(this.getAttribute('data-step')) === n);
        });
    }
    // Phrases come as plain texts joined with "|".
    function buildSteps(guide, ment, image) {
        var g = guide ? String(guide).split('|') : [];
        var m = ment ? String(ment).split('|') : [];
        var im = image ? String(image).split('|') : [];
        if (g.length < 4) { steps = 4; return; }
        steps = g.length;
        var box = Cid.byId('guideSteps');
        for (var s = 5; s <= steps; s += 1) {
            if (box.querySelector('[data-step="' + s + '"]')) continue;
            var div = document.createElement('div');
            div.className = 'gstep';
            div.setAttribute('data-step', String(s));
            var p = document.createElement('img'); p.className = 'gimg'; p.alt = '';
            div.appendChild(p);
            var t = document.createElement('span'); t.className = 'gtext';
            var a = document.createElement('span'); a.className = 'gment';
            div.appendChild(t); div.appendChild(document.createTextNode(' ')); div.appendChild(a);
            box.appendChild(div);
        }
        if (m.length > 0) Cid.setText('greetText', m[0]);
        box.querySelector('[data-step="1"]').setAttribute('data-image', im[0] || '');
        for (var i = 1; i < steps; i += 1) {
            var el = box.querySelector('[data-step="' + (i + 1) + '"]');
            el.querySelector('.gtext').textContent = g[i] || '';
            el.querySelector('.gment').textContent = m[i] || '';
            el.setAttribute('data-image', im[i] || (i <= 3 ? 'stay_call1' : ''));
        }
    }
    function guideTick(t) {
        var x = ((t / interval) - 1) % (steps - 1) + 1;
        if (x === Math.floor(x)) showGuideStep(x + 1);
    }
    function answer() {
        Cid.stopTicker('ring');
        showRingStep(0);
        Cid.byId('ringPanel').classList.remove('on');
        Cid.byId('callPanel').classList.add('on');
        $('#callPanel').hide().fadeIn(1000);
        showStepPictures();
        showGuideStep(1);
        Live.startCallTimer(guideTick);
    }
    // A call can end before its page has loaded: the page then never saw the
    // answer, and the ended call shows the call panel as an answered one
    // would, with its first guide row and pictures.
    function terminate(guide, ment, image) {
        if (!Cid.byId('callPanel').classList.contains('on')) {
            buildSteps(guide, ment, image);
            showStepPictures();
            showGuideStep(1);
        }
        Cid.stopAllTickers();
        Live.stopAll();
        Cid.byId('ringPanel').classList.remove('on');
        Cid.byId('callPanel').classList.add('on');
        Cid.setText('callStateText', '통화 종료');
        Live.blinkFinalTime();
    }
    return {
        animate: function (alarm, stepInterval, guide, ment, image) {
            interval = stepInterval > 0 ? stepInterval : 3;
            if (alarm === 'call_incomming') {
                Cid.byId('ringPanel').classList.add('on');
                Cid.startTicker('ring', ring);
            } else if (alarm === 'call_answer') {
                buildSteps(guide, ment, image);
                answer();
            } else if (alarm === 'call_terminate') {
                terminate(guide, ment, image);
            }
        }
    };
}());

function funcShow_CallInfo(cidSizeFlag, isInit, alarmType, sameAlarmCount, callTime, calleePhoneNo,
                           isCallStatus_normalBtn, isCallerInfoIcon, name, phoneNo, company, team, title,
                           memoCaption, memoTime, listBtn, leftBtn, rightBtn, memo, dept, userName,
                           nCallStepInterval, repeatGuide, repeatMent, repeatImage) {
    Cid.setSize(cidSizeFlag);
    if (isInit === 1) {
        Cid.fillInfo(callTime, '(수신) ', calleePhoneNo, isCallerInfoIcon, name, phoneNo, company, team, title);
        Cid.fillMemo(memoCaption, memoTime, listBtn, leftBtn, rightBtn, memo);
        Cid.setText('greetDept', dept || '(부서)');
        Cid.setText('greetName', userName || '(담당자)');
        Cid.setPieces('greetText', [dept ? Cid.isolated(dept) : '(부서)', ' ',
                                    userName ? Cid.isolated(userName) : '(담당자)', '입니다. 반갑습니다.']);
    }
    CallIn.animate(alarmType, nCallStepInterval, repeatGuide, repeatMent, repeatImage);
}
