// The sound of a recording the program hands a page. Its Base64 text is not
// written into the page call, where tens of megabytes would be copied and
// parsed several times over while the program waits: the program offers it
// under an address of its own scheme ({b64src, b64pieces}), and the page
// fetches it piece by piece (each piece a whole number of Base64 quanta),
// decodes each (in slices, where the engine has no decoder of its own) and
// keeps the bytes as one blob of the recording's type.
var RecordSource = (function () {
    'use strict';
    var SLICE = 512 * 16;

    function decode(b64, parts) {
        // The engine's own decoder where it has one.
        if (typeof Uint8Array.fromBase64 === 'function') {
            parts.push(Uint8Array.fromBase64(b64));
            return;
        }
        for (var at = 0; at < b64.length; at += SLICE) {
            var bin = atob(b64.substr(at, SLICE)), bytes = new Uint8Array(bin.length);
            for (var i = 0; i < bin.length; i += 1) bytes[i] = bin.charCodeAt(i);
            parts.push(bytes);
        }
    }

    // A promise of the blob of the recording {b64src, b64pieces, contentType}.
    function blob(file) {
        var parts = [], pieces = Number(file.b64pieces) || 0, k = 0;
        function next() {
            if (k >= pieces) return new Blob(parts, { type: file.contentType || 'audio/mpeg' });
            return fetch(String(file.b64src) + '/' + k).then(function (r) {
                if (!r.ok) throw new Error('piece ' + k + ' of the recording could not be had');
                return r.text();
            }).then(function (text) {
                decode(text, parts);
                k += 1;
                return next();
            });
        }
        return Promise.resolve().then(next);
    }

    // Runs fn once what the page shows now is on the screen: two frames on,
    // or after a while where the page is not drawn (hidden). The program
    // fetches a recording only then, since the windows merely repaint while
    // it waits for one.
    function afterDrawn(fn) {
        var done = false;
        function once() {
            if (done) return;
            done = true;
            fn();
        }
        requestAnimationFrame(function () { requestAnimationFrame(once); });
        setTimeout(once, 1000);
    }

    return { blob: blob, afterDrawn: afterDrawn };
}());
