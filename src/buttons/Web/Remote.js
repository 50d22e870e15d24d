// The console's remote: lists the pages and buttons the console publishes,
// shows which are on and locked, and presses one on a click. The access
// token comes once from the address the console's preferences show.
(function () {
  "use strict";
  var token = new URLSearchParams(window.location.search).get("token") || "";
  var kinds = ["Sequence", "Multi", "Auto-pilot", "Timeline"];
  var currentPage = null;
  var data = null;

  function setStatus(text, isError) {
    var s = document.getElementById("status");
    s.textContent = text;
    s.className = isError ? "error" : "";
  }

  function request(path) {
    return fetch(path, { headers: { "X-Access-Token": token }, cache: "no-store" }).then(function (r) {
      return r.json().then(function (body) {
        if (!r.ok || !body.bSuccess) throw new Error(body.sErrorMsg || ("HTTP " + r.status));
        return body;
      });
    });
  }

  function show(listing) {
    data = listing;
    document.getElementById("title").textContent = listing.sPageTitle;
    document.title = listing.sPageTitle + " – remote";
    if (currentPage === null || !listing.aPages.some(function (p) { return p.sID === currentPage; }))
      currentPage = listing.aPages.length ? listing.aPages[0].sID : null;
    var nav = document.getElementById("pages");
    nav.replaceChildren();
    listing.aPages.forEach(function (p) {
      var b = document.createElement("button");
      b.textContent = p.sName;
      if (p.sID === currentPage) b.className = "current";
      b.addEventListener("click", function () { currentPage = p.sID; show(data); });
      nav.appendChild(b);
    });
    var main = document.getElementById("buttons");
    main.replaceChildren();
    listing.aButtons.forEach(function (btn) {
      if (btn.sPageID !== currentPage) return;
      var b = document.createElement("button");
      b.textContent = btn.sCaption;
      var kind = document.createElement("span");
      kind.className = "kind";
      kind.textContent = kinds[btn.nButtonType] || "";
      b.appendChild(kind);
      b.className = (btn.bIsOn ? "on" : "") + (btn.bIsLocked ? " locked" : "");
      b.dataset.page = btn.sPageID;
      b.dataset.button = btn.sButtonID;
      b.addEventListener("click", function () { press(btn.sPageID, btn.sButtonID); });
      main.appendChild(b);
    });
  }

  function refresh() {
    return request("/CGI/GETDATA.ASP").then(function (listing) {
      show(listing);
      setStatus("Connected");
    }).catch(function (e) { setStatus(e.message, true); });
  }

  function press(page, button) {
    var q = "?PageID=" + encodeURIComponent(page) + "&ButtonID=" + encodeURIComponent(button) +
      "&ButtonAction=click";
    request("/CGI/BUTTONCLICK.ASP" + q).then(function (listing) {
      show(listing);
      setStatus("Pressed");
    }).catch(function (e) { setStatus(e.message, true); });
  }

  if (!token) setStatus("Open the address the console's preferences show (it carries the access token).", true);
  else refresh();
  window.setInterval(function () { if (token) refresh(); }, 2000);
}());
