// The message preview: the program hands one JSON text to WI_SetContent.
// Every value goes in as text, never as markup.
function adjustHeight(area) {
  area.style.height = 'auto';
  area.style.height = area.scrollHeight + 'px';
}

function fileNameOf(path) {
  var cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return cut >= 0 ? path.substring(cut + 1) : path;
}

function saveToPc(img, path) {
  try {
    var canvas = document.createElement('canvas');
    canvas.width = img.naturalWidth;
    canvas.height = img.naturalHeight;
    canvas.getContext('2d').drawImage(img, 0, 0);
    var base64 = canvas.toDataURL('image/jpeg').split(',')[1];
    var slices = [];
    for (var at = 0; at < base64.length; at += 1024) {
      var chunk = atob(base64.substring(at, at + 1024));
      var bytes = new Uint8Array(chunk.length);
      for (var i = 0; i < chunk.length; ++i) bytes[i] = chunk.charCodeAt(i);
      slices.push(bytes);
    }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob(slices, { type: 'image/jpeg' }));
    link.download = fileNameOf(path);
    link.click();
  } catch (e) {}
}

function WI_SetContent(message) {
  $('#mmsfiles').empty();
  var content = JSON.parse(message);
  if (content.info === 1) {
    $('.info').show();
    $('.peer .value').text(content.caller);
    $('.user .value').text(content.callee);
    $('.time .value').text(content.time);
  } else {
    $('.info').hide();
  }
  $('.time .label').text(content.direct === 1 ? '발신시각 : ' : content.direct === 2 ? '수신시각 : ' : '');
  var area = document.getElementById('msg');
  area.value = content.msg;
  adjustHeight(area);
  if (content.hasmms === 1) {
    $('#mmsfiles').show();
    (content.mms || []).forEach(function (path) {
      var item = $('<li></li>');
      // The program serves the pictures it handed over under our own scheme;
      // the path is escaped whole, as a name may hold "#", "?" or "%".
      var img = $('<img>').attr('src', 'hvres://app/local/' + encodeURIComponent(String(path)));
      var button = $('<button type="button"></button>').text('PC에 저장');
      button.on('click', function () { saveToPc(img[0], path); });
      item.append(img, $('<br>'), button);
      $('#mmsfiles').append(item);
    });
  } else {
    $('#mmsfiles').hide();
  }
}
