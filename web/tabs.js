// Runs inside the game's module, before the save is read: one tab plays at a time. The tab that
// plays holds a Web Lock on the save; another tab shows a card with "Play here", which asks the
// playing tab (over a BroadcastChannel) to save what it holds, stop and let go, and only then reads
// the save. A tab closed or crashed lets go by itself. Without Web Locks (a page not served over
// https) a tab asks the others over the channel instead; either way the store's owner check keeps
// a tab that lost the save from writing.
Module.shuntlingTabs = (function () {
  "use strict";
  var LOCK = "shuntling-save", CHANNEL = "shuntling-tabs";
  // Set by a tab's own "Play here" before it reloads to take the game back.
  var PLAY_HERE = "shuntling-play-here";
  var OPEN_ELSEWHERE = "The game is open in another tab";
  var PLAYING_ELSEWHERE = "Playing in another tab";
  var TAKING = "Saving the game in the other tab…";
  // How long a tab that does not answer (frozen in the background, say) may keep the save from a
  // player who asked for it here; then the lock is taken from it.
  var ANSWER_MS = 3000, ASK_EVERY_MS = 400, QUERY_MS = 300;

  var id = Date.now().toString(36) + "-" + Math.random().toString(36).slice(2);
  var locks = navigator.locks && typeof navigator.locks.request === "function" ? navigator.locks : null;
  var channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(CHANNEL) : null;
  var holding = false, leaving = false, letGo = null;
  var resolveHeld;
  var tabs = {
    held: new Promise(function (resolve) { resolveHeld = resolve; }),
    // The store found the save taken by another tab (after a steal, or without locks).
    lost: function () { if (holding) leave(false); },
  };
  if (typeof Module.shuntlingScript === "string") return tabs;  // a driver page keeps no data

  function post(type) {
    if (channel) channel.postMessage({ type: type, from: id });
  }

  var card = null, cardText = null, cardButton = null, statusShown = null;
  // The module may run before the page's body is there (its script started early in the head):
  // then the card last asked for is shown once it is.
  var waitingForBody = false, wanted = null;
  function whenBody(args) {
    wanted = args;
    if (document.body) return true;
    if (!waitingForBody) {
      waitingForBody = true;
      document.addEventListener("DOMContentLoaded", function () {
        if (wanted) showCard.apply(null, wanted);
        else hideCard();
      });
    }
    return false;
  }

  function showCard(state, text, action) {
    if (!whenBody([state, text, action])) return;
    if (!card) {
      card = document.createElement("div");
      card.id = "tabs-card";
      card.setAttribute("role", "dialog");
      card.style.cssText = "position:fixed;inset:0;z-index:10;display:flex;align-items:center;" +
        "justify-content:center;background:rgba(58,54,80,0.45);touch-action:manipulation";
      var box = document.createElement("div");
      box.style.cssText = "margin:24px;padding:28px 24px 24px;max-width:320px;text-align:center;" +
        "background:#fffaf0;border-radius:22px;box-shadow:0 8px 28px rgba(40,30,70,0.35);color:#3a3650;" +
        "font:bold 22px ShuntlingBold,sans-serif;line-height:1.3";
      cardText = document.createElement("p");
      cardText.style.margin = "0 0 22px";
      cardButton = document.createElement("button");
      cardButton.textContent = "Play here";
      cardButton.style.cssText = "font:bold 22px ShuntlingBold,sans-serif;color:#fff;background:#5cb85c;" +
        "border:0;border-radius:16px;padding:14px 36px;box-shadow:0 4px 0 #3d8b3d;cursor:pointer";
      box.appendChild(cardText);
      box.appendChild(cardButton);
      card.appendChild(box);
      document.body.appendChild(card);
    }
    var status = document.getElementById("status");
    if (status && statusShown === null) {
      statusShown = status.style.display;
      status.style.display = "none";
    }
    card.dataset.state = state;
    card.style.display = "flex";
    cardText.textContent = text;
    cardButton.style.display = action ? "" : "none";
    cardButton.onclick = action ? function () { cardButton.onclick = null; action(); } : null;
  }
  function hideCard() {
    if (!whenBody(null)) return;
    if (card) card.style.display = "none";
    var status = document.getElementById("status");
    if (status && statusShown !== null) status.style.display = statusShown;
    statusShown = null;
  }

  function hold() {
    holding = true;
    hideCard();
    resolveHeld(id);
  }

  // This tab lets the save go: the game stops (pausing, so it saves what it holds, as when the
  // player leaves), its last writes are waited for (unless it lost the save already), and nothing
  // more is written.
  function leave(save) {
    if (leaving) return;
    leaving = true;
    // A game not started yet never starts (main asks); a running one stops.
    Module.shuntlingLeft = true;
    if (Module.calledRun && Module._shuntling_web_stop) Module._shuntling_web_stop();
    (save ? Module.shuntlingSave.flush() : Promise.resolve()).then(function () {
      Module.shuntlingSave.stop();
      holding = false;
      showCard("elsewhere", PLAYING_ELSEWHERE, function () {
        // The game here is stopped on data now old: a new page takes the game back and reads it.
        sessionStorage.setItem(PLAY_HERE, "1");
        location.reload();
      });
      if (letGo) letGo();
      post("released");
    });
  }

  if (channel) {
    channel.onmessage = function (e) {
      var m = e.data || {};
      if (m.from === id || !holding || leaving) return;
      if (m.type === "who") post("here");
      // Asked while this tab is still starting: it answers once its game runs (the asker repeats).
      if (m.type === "take" && Module.calledRun) leave(true);
    };
  }

  // "Play here": asks the playing tab to let go until it does (or, silent, is overruled).
  function playHere() {
    showCard("taking", TAKING, null);
    post("take");
    var asking = setInterval(function () { post("take"); }, ASK_EVERY_MS), overrule = null;
    var done = function () {
      clearInterval(asking);
      clearTimeout(overrule);
    };
    if (!locks) {
      var answered = function (e) {
        if (e.data && e.data.type === "released") taken();
      };
      var taken = function () {
        done();
        if (channel) channel.removeEventListener("message", answered);
        hold();
      };
      if (channel) channel.addEventListener("message", answered);
      overrule = setTimeout(taken, ANSWER_MS);
      return;
    }
    var queued = new AbortController();
    overrule = setTimeout(function () {
      queued.abort();
      locks.request(LOCK, { steal: true }, grantedHere).catch(tabs.lost);
    }, ANSWER_MS);
    function grantedHere() {
      done();
      return granted();
    }
    locks.request(LOCK, { signal: queued.signal }, grantedHere).catch(function (e) {
      if (e && e.name === "AbortError" && queued.signal.aborted) return;  // overruled above
      tabs.lost();
    });
  }

  function granted() {
    hold();
    return new Promise(function (resolve) { letGo = resolve; });
  }

  // A playing tab answers "here"; without an answer, `then` runs (no other tab plays).
  function whenNoneAnswers(then) {
    var heard = false;
    var listen = function (e) {
      if (e.data && e.data.type === "here") heard = true;
    };
    if (channel) channel.addEventListener("message", listen);
    post("who");
    setTimeout(function () {
      if (channel) channel.removeEventListener("message", listen);
      if (heard) showCard("open", OPEN_ELSEWHERE, playHere);
      else then();
    }, channel ? QUERY_MS : 0);
  }

  // Nobody answered, yet the lock was not free: most often the page this one replaced (a reload)
  // is still letting go. Should the lock not come soon, the card offers to take it.
  function waitForLock() {
    var queued = new AbortController();
    var offer = setTimeout(function () {
      showCard("open", OPEN_ELSEWHERE, function () {
        queued.abort();
        playHere();
      });
    }, ANSWER_MS / 2);
    locks.request(LOCK, { signal: queued.signal }, function () {
      clearTimeout(offer);
      return granted();
    }).catch(function (e) {
      if (!(e && e.name === "AbortError" && queued.signal.aborted)) tabs.lost();
    });
  }

  if (sessionStorage.getItem(PLAY_HERE)) {
    sessionStorage.removeItem(PLAY_HERE);
    playHere();
  } else if (locks) {
    locks.request(LOCK, { ifAvailable: true }, function (lock) {
      if (!lock) {
        whenNoneAnswers(waitForLock);
        return undefined;
      }
      return granted();
    }).catch(tabs.lost);  // taken from this tab by another's steal
  } else {
    whenNoneAnswers(hold);
  }
  return tabs;
})();
