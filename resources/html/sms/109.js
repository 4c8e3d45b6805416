// The message preview: the program hands one JSON text to WI_SetContent.
// Every value goes in as text, never as markup.
function adjustHeight(area) {
  area.style.height = 'auto';
  area.style.height = area.scrollHeight + 'px';
}

// The program puts up the save dialog and writes the picture.
function saveToPc(path) {
  if (window.external && window.external.SavePicture) window.external.SavePicture(String(path));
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
      button.on('click', function () { saveToPc(path); });
      item.append(img, $('<br>'), button);
      $('#mmsfiles').append(item);
    });
  } else {
    $('#mmsfiles').hide();
  }
}
