"""Every text a player reads, by language: the scene's table `Metinler` (a TextTable), one list
per language, Turkish first (the game's own; its texts are the ones the game has always shown).

A text on a scene object names its entry with "key"; the game writes the entry in the player's
language into the text (game/flow/language.h). Texts that scripts make (a switch's state, a count) are
entries too, with "{0}" where the script puts its number. `keyed(objects)` gives every text of the
generated scene whose words are an entry's Turkish its key, so a module need not name keys itself;
where two entries share their Turkish words the first one listed here is the one meant.

Log lines and preferences keys are not texts a player reads: they never change with the language."""

import common as c

# key: (Turkish, English)
TEXTS = {
    # The start screen.
    "başla": ("BAŞLA", "START"),
    "başlık": ("ZIRHLI YOL", "ZIRHLI YOL"),
    "rekor": ("REKOR {0}", "BEST {0}"),
    "ipucu": ("Ok tuşları: yön   Boşluk: ateş   Enter: başla   P: duraklat",
              "Arrow keys: steer   Space: fire   Enter: start   P: pause"),
    "ipucu.dik": ("Ok tuşları: yön   Boşluk: ateş\nEnter: başla   P: duraklat",
                  "Arrow keys: steer   Space: fire\nEnter: start   P: pause"),
    "izle": ("İZLE", "WATCH"),
    "ayarlar": ("AYARLAR", "SETTINGS"),
    "nasıl": ("NASIL OYNANIR", "HOW TO PLAY"),
    "günün.yolu": ("GÜNÜN YOLU", "DAILY ROAD"),
    "sıralama": ("SIRALAMA", "LEADERBOARD"),
    # The board screen and the send control on the results.
    "sıralama.seç": ("SONRAKİ", "NEXT"),
    "sıralama.bekle": ("Bekleniyor…", "Waiting…"),
    "sıralama.ağyok": ("Ağ yok: sıralamaya ulaşılamıyor", "No network: the leaderboard cannot be reached"),
    "sıralama.yavaş": ("Ağ çok yavaş: sonra yine dene", "The network is too slow: try again later"),
    "sıralama.hata": ("Sıralama şu an yanıt vermiyor", "The leaderboard is not answering now"),
    "sıralama.boş": ("Bugün henüz koşu yok", "No runs yet today"),
    "sıralama.yerin": ("SENİN YERİN: {0}.", "YOUR PLACE: {0}."),
    "sıralama.dün": ("DÜN:", "YESTERDAY:"),
    "gönder": ("GÖNDER", "SEND"),
    "gönder.gitti": ("Gönderildi, doğrulanıyor…", "Sent, being checked…"),
    "gönder.sırada": ("Sıralamada", "On the leaderboard"),
    "gönder.yer": ("Sıralamada: {0}.", "On the leaderboard: {0}."),
    "gönder.kuyruk": ("Ağ yok: ağ gelince gönderilecek", "No network: it goes when the network is back"),
    "gönder.ret": ("Reddedildi", "Refused"),
    "gönder.yavaş": ("Ağ çok yavaş: ağ düzelince gönderilecek", "The network is too slow: it goes when it is better"),
    "ad.başlık": ("Sıralamadaki adın (en çok 16 harf)", "Your name on the leaderboard (16 letters at most)"),
    "ad.gir": ("AD:", "NAME:"),
    "ad.sil": ("SİL", "DELETE"),
    "ad.tamam": ("TAMAM", "OK"),
    "gönder.ad": ("Önce bir ad gerekli", "A name is needed first"),
    # The run.
    "süre": ("SÜRE", "TIME"),
    "puan": ("PUAN", "SCORE"),
    "uyarı": ("Engellerden kaç,\nhızlanınca ateş et!", "Dodge the obstacles,\nfire once you are fast!"),
    "füze+": ("+{0} FÜZE", "+{0} MISSILE"),
    "tamir+": ("TAMİR +{0}", "REPAIR +{0}"),
    "zırh+": ("ZIRH +{0}", "ARMOUR +{0}"),
    "füze.dolu": ("FÜZE DOLU", "MISSILES FULL"),
    "can.dolu": ("CAN DOLU", "HEALTH FULL"),
    "zırh.dolu": ("ZIRH DOLU", "ARMOUR FULL"),
    # The pause panel and the exit question.
    "duraklatıldı": ("DURAKLATILDI", "PAUSED"),
    "devam": ("DEVAM", "RESUME"),
    "çıkış": ("ÇIKIŞ", "QUIT"),
    "çıkış.soru": ("Oyundan çıkılsın mı?", "Quit the game?"),
    "evet": ("EVET", "YES"),
    "hayır": ("HAYIR", "NO"),
    # The results.
    "sonuç": ("SONUÇ", "RESULTS"),
    "bariyer": ("BARİYER", "BARRIERS"),
    "varil": ("VARİL", "BARRELS"),
    "yol": ("YOL", "ROAD"),
    "roket": ("ROKET", "ROCKETS"),
    "tank": ("TANK", "TANKS"),
    "tekrar": ("TEKRAR", "PLAY AGAIN"),
    "reklam.yükleniyor": ("REKLAM YÜKLENİYOR…", "LOADING AD…"),
    "yeni.rekor": ("YENİ REKOR!", "NEW RECORD!"),
    "önceki": ("ÖNCEKİ: {0}", "PREVIOUS: {0}"),
    "yükleniyor": ("Yükleniyor…", "Loading…"),
    # The advertisement card.
    "reklam": ("Reklam", "Advertisement"),
    "reklam.satır": ("Oyun birazdan sürüyor", "The game goes on shortly"),
    # Watching the best run.
    "geç": ("GEÇ", "SKIP"),
    "hızlı": ("HIZLI ×{0}", "FAST ×{0}"),
    "izleniyor": ("TEKRAR", "REPLAY"),
    # The settings.
    "ses.açık": ("SES: AÇIK", "SOUND: ON"),
    "ses.kapalı": ("SES: KAPALI", "SOUND: OFF"),
    "titreşim.açık": ("TİTREŞİM: AÇIK", "VIBRATION: ON"),
    "titreşim.kapalı": ("TİTREŞİM: KAPALI", "VIBRATION: OFF"),
    "ses.düzeyi": ("SES DÜZEYİ: {0}", "VOLUME: {0}"),
    "dil": ("DİL: TÜRKÇE", "LANGUAGE: ENGLISH"),
    "sarsıntı.açık": ("SARSINTI: AÇIK", "CAMERA SHAKE: ON"),
    "sarsıntı.kapalı": ("SARSINTI: KAPALI", "CAMERA SHAKE: OFF"),
    "solel.açık": ("SOL EL: AÇIK", "LEFT HAND: ON"),
    "solel.kapalı": ("SOL EL: KAPALI", "LEFT HAND: OFF"),
    "yarım.açık": ("YARIM EKRAN: AÇIK", "HALF-SCREEN STEERING: ON"),
    "yarım.kapalı": ("YARIM EKRAN: KAPALI", "HALF-SCREEN STEERING: OFF"),
    "kapat": ("KAPAT", "CLOSE"),
    # How to play.
    "nasıl.yön.klavye": ("← → : yön", "← → : steer"),
    "nasıl.ateş.klavye": ("Boşluk: ateş  ·  P: duraklat", "Space: fire  ·  P: pause"),
    "nasıl.yön.dokunma": ("Oklara basılı tut: yön", "Hold the arrows: steer"),
    "nasıl.ateş.dokunma": ("Roket düğmesi: ateş  ·  sağ üstte: duraklat", "Rocket button: fire  ·  top right: pause"),
    "nasıl.can": ("Yeşil çubuk: can; sıfırda koşu biter", "Green bar: health; at zero the run ends"),
    "nasıl.zırh": ("Mavi çubuk: zırh; vuruşları önce o alır", "Blue bar: armour; it takes hits first"),
    "nasıl.füze": ("Füzeler: kalan atış; tam hızda atılır", "Missiles: shots left; they fire at full speed"),
    "nasıl.puan": ("PUAN", "SCORING"),
    # One line a category, in the results' order.
    "nasıl.bariyer": ("BARİYER: sürtünürken saniyede 5", "BARRIERS: 5 a second while rubbing one"),
    "nasıl.varil": ("VARİL: çarpılan her varil 5", "BARRELS: 5 for each barrel hit"),
    "nasıl.yol": ("YOL: yolda her saniye 1", "ROAD: 1 for each second on the road"),
    "nasıl.roket": ("ROKET: çarpan her roket 15", "ROCKETS: 15 for each rocket taken"),
    "nasıl.tank": ("TANK: vurulan her tank 25", "TANKS: 25 for each tank destroyed"),
    # The browser page's own messages (before the game runs, and about the page): make_site.mjs
    # gives the page the "sayfa." entries; "{0}" is a figure or the browser's own words.
    "sayfa.yükleniyor": ("Yükleniyor… %{0}", "Loading… {0}%"),
    "sayfa.başlatılıyor": ("Başlatılıyor…", "Starting…"),
    "sayfa.kayboldu": ("Grafikler kayboldu; tarayıcı geri verince oyun kaldığı yerden sürer.",
                       "The graphics are lost; the game goes on where it was when the browser gives them back."),
    "sayfa.webgl2": ("Bu tarayıcı WebGL2 ile çizemiyor; oyun için WebGL2 destekleyen bir tarayıcı gerekli. "
                     "(This browser cannot draw with WebGL2, which the game needs.)",
                     "This browser cannot draw with WebGL2, which the game needs."),
    "sayfa.indirilemedi": ("Oyun indirilemedi; bağlantıyı denetleyip sayfayı yenileyin. (The game could not be downloaded: {0})",
                           "The game could not be downloaded; check the connection and reload the page. ({0})"),
    "sayfa.başlatılamadı": ("Oyun başlatılamadı; sayfayı yenileyin. (The game could not start: {0})",
                            "The game could not start; reload the page. ({0})"),
    "sayfa.yüklenemedi": ("Oyun yüklenemedi; sayfayı yenileyin. (The game could not be loaded: {0})",
                          "The game could not be loaded; reload the page. ({0})"),
    "sayfa.yeniden": ("Grafikler yeniden kurulamadı; sayfayı yenileyin. ({0})",
                      "The graphics could not be set up again; reload the page. ({0})"),
    "sayfa.tamekran": ("Tam ekran", "Full screen"),
    "sayfa.yenisürüm": ("Yeni sürüm yüklendi", "New version installed"),
}

LANGUAGES = ["tr", "en"]


def tr(key):
    """The Turkish text of `key` (what the scene file holds before the game sets the language)."""
    return TEXTS[key][0]


def table_object():
    langs = [{"code": code, "texts": [{"key": k, "text": v[i]} for k, v in TEXTS.items()]}
             for i, code in enumerate(LANGUAGES)]
    return c.obj("Metinler", id="metinler", components=[{"type": "TextTable", "languages": langs}],
                 scripts=[c.script("Metinler")])


def keyed(objects):
    """Gives every Text whose words are an entry's Turkish, and that names no key, that key."""
    by_text = {}
    for k, v in TEXTS.items():
        by_text.setdefault(v[0], k)

    def walk(objs):
        for o in objs:
            if "prefab" in o:
                continue
            for comp in o.get("components", []):
                if isinstance(comp, dict) and comp.get("type") == "Text" and "key" not in comp:
                    k = by_text.get(comp.get("text", ""))
                    if k:
                        comp["key"] = k
            walk(o.get("children", []))
    walk(objects)
