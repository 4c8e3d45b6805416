// The length of the recording in a player's audio element.
//
// The web engine's media player (WebKitGTK over GStreamer) raises
// durationchange as it reaches the metadata state, and on a busy machine
// its parser has often not estimated the length by then: the event's
// listeners read 0. The element reads the length from the player live, so
// it may even differ between two listeners of the same event. When the
// length becomes known the engine raises no second durationchange (it
// reports only changes from a non-zero length), so jPlayer, which reads the
// length at that event, and the page would show 00:00 until the recording
// plays, and a click on the seek bar would do nothing.
// PlayerLength.follow(media) looks at the element from its metadata on
// until its length is known and then raises durationchange once more for
// that source, so that jPlayer and the page read the length it has then.
var PlayerLength = (function () {
    'use strict';
    var FIRST_LOOK_MS = 50, LONGEST_LOOK_MS = 400, HAVE_METADATA = 1;

    function known(length) {
        return typeof length === 'number' && isFinite(length) && length > 0;
    }

    function follow(media) {
        // A round of looks per source; a new source or an error ends it.
        var round = 0, looking = false, raised = false;
        function stop() {
            round += 1;
            looking = false;
        }
        function look(mine, wait) {
            if (mine !== round) return;
            if (known(media.duration)) {
                stop();
                raised = true;
                media.dispatchEvent(new Event('durationchange'));
                return;
            }
            setTimeout(function () { look(mine, Math.min(wait * 2, LONGEST_LOOK_MS)); }, wait);
        }
        function start() {
            if (raised || looking || media.error || media.readyState < HAVE_METADATA) return;
            looking = true;
            look(round, FIRST_LOOK_MS);
        }
        ['loadedmetadata', 'loadeddata', 'canplay'].forEach(function (type) {
            media.addEventListener(type, start, false);
        });
        ['emptied', 'loadstart', 'error', 'abort'].forEach(function (type) {
            media.addEventListener(type, function () {
                stop();
                raised = false;
            }, false);
        });
    }

    return { follow: follow };
}());
