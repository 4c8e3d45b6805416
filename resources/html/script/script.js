// The transcript window's pages (792 the transcript, 849 converting). The
// program fills them through WI_ functions with JSON texts; the page asks
// the program through window.external.HTML_ methods. Every text is set as
// text, never as HTML.
var Script = (function () {
    'use strict';
    var lines = [], callKind = 0, record = null, editing = false, recordsAsked = 0;
    var matches = [], matchAt = -1, playingStop = -1;

    function byId(id) { return document.getElementById(id); }
    function external() { return window.external || {}; }
    function call(name) {
        var ext = external();
        if (typeof ext[name] === 'function') ext[name].apply(ext, Array.prototype.slice.call(arguments, 1));
    }
    function two(n) { return (n < 10 ? '0' : '') + n; }
    function mmss(ms) { var s = Math.max(0, Math.floor(ms / 1000)); return two(Math.floor(s / 60)) + ':' + two(s % 60); }
    function enable(id, on) { byId(id).classList.toggle('disabled', !on); }
    function today() {
        var d = new Date();
        return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate());
    }
    function isSend(type) { return callKind === 1 ? type === 2 : type !== 2; }
    function timeLabel(line) {
        return mmss(line.sTime) + ' ~ ' + mmss(line.eTime) + (line.modTime ? ' 수정(' + line.modTime + ')' : '');
    }
    function render() {
        var list = byId('scriptList');
        if (!list) return;
        list.textContent = '';
        lines.forEach(function (line, i) {
            var row = document.createElement('div');
            row.className = 'line ' + (isSend(line.type) ? 'send' : 'receive');
            row.setAttribute('data-i', String(i));
            var time = document.createElement('div');
            time.className = 'time-btn';
            time.textContent = timeLabel(line);
            time.addEventListener('click', function () { playFrom(i); });
            var text = document.createElement('div');
            text.className = 'text';
            text.textContent = line.script;
            row.appendChild(time);
            row.appendChild(text);
            list.appendChild(row);
        });
    }
    function playFrom(i) {
        if (!record) return;
        playingStop = lines[i].eTime;
        $('#scriptList .line').removeClass('playing');
        $('#scriptList .line[data-i="' + i + '"]').addClass('playing');
        $('#jpPlayer').jPlayer('play', lines[i].sTime / 1000);
    }
    // Search: special characters are dropped as typed; matches are marked
    // case-insensitively and stepped through.
    function search() {
        var q = byId('searchText').value.toLowerCase();
        render();
        matches = [];
        matchAt = -1;
        if (q) {
            $('#scriptList .text').each(function () {
                var el = this, t = el.textContent, lower = t.toLowerCase(), from = 0, pos, out = [];
                while ((pos = lower.indexOf(q, from)) >= 0) {
                    out.push(document.createTextNode(t.substring(from, pos)));
                    var m = document.createElement('mark');
                    m.textContent = t.substr(pos, q.length);
                    out.push(m);
                    matches.push(m);
                    from = pos + q.length;
                }
                if (out.length) {
                    out.push(document.createTextNode(t.substring(from)));
                    el.textContent = '';
                    out.forEach(function (n) { el.appendChild(n); });
                }
            });
        }
        step(matches.length ? 1 : 0);
    }
    function step(d) {
        if (!matches.length) { byId('searchCount').textContent = '0/0'; return; }
        if (matchAt >= 0) matches[matchAt].classList.remove('current');
        matchAt = (matchAt + d + matches.length) % matches.length;
        matches[matchAt].classList.add('current');
        matches[matchAt].scrollIntoView({ block: 'nearest' });
        byId('searchCount').textContent = (matchAt + 1) + '/' + matches.length;
    }
    function startEdit() {
        editing = true;
        byId('btnEdit').classList.add('hidden');
        byId('btnEditDone').classList.remove('hidden');
        $('#scriptList .line').each(function () {
            var i = Number(this.getAttribute('data-i')), box = document.createElement('textarea');
            box.value = lines[i].script;
            var text = this.querySelector('.text');
            text.textContent = '';
            text.appendChild(box);
        });
    }
    function endEdit() {
        var changed = [];
        $('#scriptList .line').each(function () {
            var i = Number(this.getAttribute('data-i')), box = this.querySelector('textarea');
            if (box && box.value !== lines[i].script) {
                lines[i].script = box.value;
                lines[i].modTime = today();
                changed.push({ i: i, text: box.value });
            }
        });
        editing = false;
        byId('btnEdit').classList.remove('hidden');
        byId('btnEditDone').classList.add('hidden');
        render();
        if (changed.length) call('HTML_OnClickModify', JSON.stringify(changed));
    }
    // The web view offers no save window for a download link: the program
    // saves the recording the player holds, under the name it stands for.
    function download() {
        if (!record) return;
        if (record.recordPermission < 2) {
            alert('레코딩 다운로드 권한이 없습니다.\n관리자에게 문의하시기 바랍니다.');
            return;
        }
        call('HTML_OnClickSaveRecord', record.index);
    }
    function wire() {
        byId('btnPrev').addEventListener('click', function () { if (!this.classList.contains('disabled')) call('HTML_OnClickPrev'); });
        byId('btnNext').addEventListener('click', function () { if (!this.classList.contains('disabled')) call('HTML_OnClickNext'); });
        byId('btnClose').addEventListener('click', function () { call('HTML_OnClickClose'); });
        byId('btnTextDownload').addEventListener('click', function () { if (!this.classList.contains('disabled')) call('HTML_OnClickSaveScript'); });
        byId('btnRecordDownload').addEventListener('click', download);
        byId('btnPlay').addEventListener('click', function () {
            var $p = $('#jpPlayer');
            if ($p.data('jPlayer').status.paused) $p.jPlayer('play'); else $p.jPlayer('pause');
        });
        if (byId('btnRefresh')) byId('btnRefresh').addEventListener('click', function () { call('HTML_OnClickRefresh'); });
        if (byId('btnEdit')) {
            byId('btnEdit').addEventListener('click', function () { if (!editing && lines.length) startEdit(); });
            byId('btnEditDone').addEventListener('click', endEdit);
        }
        var box = byId('searchText');
        if (box) {
            box.addEventListener('input', function () { this.value = this.value.replace(/[^0-9A-Za-z가-힣ㄱ-ㅎㅏ-ㅣ ]/g, ''); });
            box.addEventListener('keydown', function (e) { if (e.key === 'Enter') search(); });
            byId('btnSearchUp').addEventListener('click', function () { step(-1); });
            byId('btnSearchDown').addEventListener('click', function () { step(1); });
            byId('scriptList').addEventListener('scroll', function () {
                if (this.scrollTop + this.clientHeight >= this.scrollHeight) call('HTML_AddRemainScript');
            });
        }
        if (document.body.getAttribute('data-page') === 'converting') {
            enable('btnPrev', false);
            enable('btnNext', false);
            enable('btnTextDownload', false);
        }
        $('#jpPlayer').jPlayer({
            supplied: 'mp3',
            preload: 'auto',
            timeupdate: function (e) {
                var st = e.jPlayer.status;
                showTime(st);
                byId('playBar').style.width = st.currentPercentAbsolute + '%';
                if (playingStop >= 0 && st.currentTime * 1000 >= playingStop) {
                    playingStop = -1;
                    $('#jpPlayer').jPlayer('pause');
                    $('#scriptList .line').removeClass('playing');
                }
            },
            durationchange: function (e) { showTime(e.jPlayer.status); },
            loadedmetadata: function (e) { showTime(e.jPlayer.status); },
            play: function () { byId('btnPlay').textContent = '일시정지'; },
            pause: function () { byId('btnPlay').textContent = '재생'; }
        });
        PlayerLength.follow(document.querySelector('#jpPlayer audio'));
    }
    function showTime(st) {
        byId('playTime').textContent = mmss(st.currentTime * 1000) + ' / ' + mmss(st.duration * 1000);
    }
    document.addEventListener('DOMContentLoaded', wire);
    document.addEventListener('contextmenu', function (e) { e.preventDefault(); });

    return {
        setInfo: function (info) {
            byId('userPhoneNo').textContent = info.userPhoneNo || '';
            byId('callDate').textContent = info.date || '';
        },
        addScript: function (data) {
            callKind = data.callKind === 1 ? 1 : 0;
            (data.items || []).forEach(function (it) {
                lines.push({ type: it.type, sTime: it.sTime, eTime: it.eTime, script: String(it.script || ''),
                             modTime: it.modTime ? String(it.modTime) : '' });
            });
            render();
            call('HTML_ShowDialog');
            // The program hands the recording over once the transcript shows.
            RecordSource.afterDrawn(function () { call('HTML_OnScriptShown'); });
        },
        addRecordFile: function (file) {
            if (record && record.url) URL.revokeObjectURL(record.url);
            record = null;
            // The player gets the recording once its sound has been fetched
            // (unless another was asked for meanwhile); the window shows
            // meanwhile.
            var asked = ++recordsAsked;
            RecordSource.blob(file).then(function (blob) {
                if (asked !== recordsAsked) return;
                var url = URL.createObjectURL(blob);
                record = { url: url, title: String(file.title || ''), index: file.index, recordPermission: file.recordPermission };
                byId('playTitle').textContent = record.title;
                $('#jpPlayer').jPlayer('setMedia', { mp3: url, title: record.title });
                $('#jpPlayer').jPlayer('load');
            }, function () {});
            if (document.body.getAttribute('data-page') === 'converting') call('HTML_ShowDialog');
        },
        duration: function () {
            var p = $('#jpPlayer').data('jPlayer');
            return p ? p.status.duration : 0;
        },
        enable: enable
    };
}());

function WI_SetInfo(json) { Script.setInfo(JSON.parse(json)); }
function WI_SetEnableBtnPrev() { Script.enable('btnPrev', true); }
function WI_SetDisableBtnPrev() { Script.enable('btnPrev', false); }
function WI_SetEnableBtnNext() { Script.enable('btnNext', true); }
function WI_SetDisableBtnNext() { Script.enable('btnNext', false); }
function WI_AddScript(json) { Script.addScript(JSON.parse(json)); }
function WI_AddRecordFile(json) { Script.addRecordFile(JSON.parse(json)); }
