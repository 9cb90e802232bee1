// Theme scripts: opens and closes the navigation on small screens.
(function () {
    var toggle = document.querySelector('.nav-toggle');
    if (!toggle) {
        return;
    }
    toggle.addEventListener('click', function () {
        var open = toggle.getAttribute('aria-expanded') === 'true';
        toggle.setAttribute('aria-expanded', open ? 'false' : 'true');
        document.body.classList.toggle('nav-open', !open);
    });
})();
