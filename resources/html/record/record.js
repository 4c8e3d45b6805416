// The recording window's pages (108 the playlist, 793 with transcripts and
// the AI summary). The program fills them through WI_ functions with JSON
// texts and asks nothing back; the page calls the program through
// window.external.HTML_ methods. Every text is set as text, never as HTML.
var RecordList = (function () {
    'use strict';
    var urls = [], permission = 0, current = -1;
    var state = { playEvents: 0, items: 0, lastError: '' };
    // The program's calls in their order: a recording's row shows once its
    // sound has been fetched, and what the program asks after it waits.
    var queue = Promise.resolve();
    function later(fn) {
        queue = queue.then(fn);
        return queue;
    }

    function byId(id) { return document.getElementById(id); }
    function isAi() { return document.body.getAttribute('data-ai') === '1'; }
    function call(name) {
        var ext = window.external || {};
        if (typeof ext[name] === 'function') ext[name].apply(ext, Array.prototype.slice.call(arguments, 1));
    }
    function two(n) { return (n < 10 ? '0' : '') + n; }
    function hms(sec) {
        var s = Math.max(0, Math.floor(sec || 0));
        return two(Math.floor(s / 3600)) + ':' + two(Math.floor(s / 60) % 60) + ':' + two(s % 60);
    }
    function select(i, play) {
        if (i < 0 || i >= urls.length || !urls[i]) return;
        current = i;
        $('#playlist li').removeClass('current').eq(i).addClass('current');
        $('#jpPlayer').jPlayer('setMedia', { mp3: urls[i] });
        if (play) $('#jpPlayer').jPlayer('play');
    }
    // The web view offers no save dialog for a download link: the program
    // saves the row's recording itself, under the name the row stands for.
    function saveRecord(i) {
        if (permission < 2) {
            window.alert('레코딩 다운로드 권한이 없습니다.\n관리자에게 문의하시기 바랍니다.');
            return;
        }
        call('HTML_OnClickSaveRecord', i);
    }

    function setRecordFileInfo(json) {
        var o = JSON.parse(json);
        permission = Number(o.recordPermission) || 0;
        byId('value1').textContent = o.peerInfo || '';
        byId('value2').textContent = o.userPhoneNo || '';
        var outgoing = Number(o.callKind) === 2;
        byId('label1').textContent = outgoing ? '수신번호 : ' : '발신번호 : ';
        byId('label2').textContent = outgoing ? '발신번호 : ' : '수신번호 : ';
    }
    function addRecordFile(json) {
        var o = JSON.parse(json);
        later(function () {
            return RecordSource.blob(o).then(function (blob) { return URL.createObjectURL(blob); }, function (e) {
                // The row keeps its place, so that the rows' numbers stay the
                // program's; it has nothing to play.
                state.lastError = String(e && e.message || e);
                return '';
            }).then(function (url) { addRow(o, url); });
        });
    }
    function addRow(o, url) {
        urls.push(url);
        var li = document.createElement('li');
        var index = urls.length - 1;
        li.setAttribute('data-title', o.title || '');
        var text = document.createElement('span');
        text.className = 'item-title';
        text.textContent = o.title || '';
        li.appendChild(text);
        li.addEventListener('click', function () { select(index, true); });
        byId('playlist').appendChild(li);
        state.items = urls.length;
        if (current < 0) select(0, false);
    }
    function addRecordFileComplete() {
        $('#playlist li').each(function (i, li) {
            if ($(li).find('.download').length) return;
            var num = document.createElement('span');
            num.textContent = (i + 1) + (isAi() ? '.' : '. ');
            li.insertBefore(num, li.firstChild);
            var down = document.createElement('a');
            down.className = 'item-btn download';
            down.title = '다운로드';
            down.addEventListener('click', function (e) { e.stopPropagation(); saveRecord(i); });
            li.appendChild(down);
            if (isAi()) {
                var ai = document.createElement('a');
                ai.className = 'item-btn transcript';
                ai.title = 'AI 스크립트';
                ai.addEventListener('click', function (e) { e.stopPropagation(); call('HTML_OnClickOpenAIScript', i); });
                li.appendChild(ai);
            }
        });
    }
    function setSummary(json) {
        var o = JSON.parse(json);
        byId('summaryTitle').textContent = o.title || '';
        var list = byId('summaryLines');
        list.textContent = '';
        (o.summary || []).forEach(function (line) {
            var li = document.createElement('li');
            li.textContent = line;
            list.appendChild(li);
        });
        byId('btnSummarize').hidden = true;
        byId('summaryBox').hidden = false;
    }
    function showSummarizeBtn() {
        var btn = byId('btnSummarize');
        if (!btn || btn.hidden) return;
        btn.textContent = 'AI 요약 표시 >';
        btn.classList.remove('disabled');
    }
    function onClickSummarizeBtn() {
        var btn = byId('btnSummarize');
        if (btn.classList.contains('disabled')) return;
        btn.textContent = '요약중...';
        btn.classList.add('disabled');
        call('HTML_OnClickGetSummary');
        setTimeout(showSummarizeBtn, 5 * 60 * 1000);
    }

    $(function () {
        ['contextmenu', 'dragstart', 'selectstart', 'keydown', 'keypress'].forEach(function (ev) {
            document.addEventListener(ev, function (e) { e.preventDefault(); }, true);
        });
        $('#btnClose').on('click', function () { call('HTML_OnClickClose'); });
        $('#btnSaveRecordAll').on('click', function () { call('HTML_OnClickSaveRecordAll'); });
        $('#btnSaveAIScriptAll').on('click', function () { call('HTML_OnClickSaveAIScriptAll'); });
        $('#btnSummarize').on('click', onClickSummarizeBtn);
        $('#btnPlay').on('click', function () {
            var p = $('#jpPlayer').data('jPlayer');
            if (!p || current < 0) return;
            if (p.status.paused) $('#jpPlayer').jPlayer('play'); else $('#jpPlayer').jPlayer('pause');
        });
        $('#seekBar').on('click', function (e) {
            var p = $('#jpPlayer').data('jPlayer');
            if (!p || !p.status.duration) return;
            $('#jpPlayer').jPlayer('play', p.status.duration * (e.offsetX / this.clientWidth));
        });
        $('#jpPlayer').jPlayer({
            supplied: 'mp3, wav',
            volume: 0.8,
            preload: 'metadata',
            useStateClassSkin: true,
            play: function () { state.playEvents += 1; byId('btnPlay').textContent = '❚❚'; },
            pause: function () { byId('btnPlay').textContent = '▶'; },
            ended: function () { byId('btnPlay').textContent = '▶'; },
            loadedmetadata: function () { addRecordFileComplete(); },
            durationchange: function (e) { byId('duration').textContent = hms(e.jPlayer.status.duration); },
            timeupdate: function (e) {
                var st = e.jPlayer.status;
                byId('currentTime').textContent = hms(st.currentTime);
                byId('duration').textContent = hms(st.duration);
                byId('playBar').style.width = (st.currentPercentAbsolute || 0) + '%';
            },
            error: function (e) {
                state.lastError = String(e.jPlayer.error.type || '');
                if (e.jPlayer.error.type === $.jPlayer.error.URL)
                    window.alert('레코딩(녹취) 파일을 재생하지 못했습니다.\nPC에 스피커 또는 이어폰을 연결 후 다시 시도해 주시기 바랍니다.');
            }
        });
        PlayerLength.follow(document.querySelector('#jpPlayer audio'));
    });

    return {
        state: state,
        setRecordFileInfo: setRecordFileInfo,
        addRecordFile: addRecordFile,
        addRecordFileComplete: function () { later(addRecordFileComplete); },
        later: later,
        toldWhenDrawn: function (method) { RecordSource.afterDrawn(function () { call(method); }); },
        setSummary: setSummary,
        showSummarizeBtn: showSummarizeBtn,
        play: function (i) { select(i, true); }
    };
}());

function WI_SetRecordFileInfo(json) { RecordList.setRecordFileInfo(json); }
function WI_AddRecordFile(json) { RecordList.addRecordFile(json); }
function WI_AddRecordFileComplete() { RecordList.addRecordFileComplete(); }
function WI_SetSummary(json) { RecordList.setSummary(json); }
function WI_ShowSummarizeBtn() { RecordList.showSummarizeBtn(); }
function ChangeTitleDownloading() {
    document.getElementById('title').textContent = '레코딩 파일 목록 (파일 다운로드 중...)';
    RecordList.toldWhenDrawn('HTML_OnDownloadingShown');
}
function ChangeTitle() { RecordList.later(function () { document.getElementById('title').textContent = '레코딩 파일 목록'; }); }
