<!DOCTYPE html>
<html>
<head data-moxal-partial="head"><title>About</title></head>
<body>
  <nav data-moxal-partial="nav">About nav</nav>
  <div data-moxal-partial="cta" class="cta"><a href="contact.html">Contact</a></div>
  <main data-moxal-block="main" class="about">
    <h1 data-moxal-bind="title">About us</h1>
    <img src="./assets/img/team.jpg" alt="Team"/>
    <div data-moxal-partial-override="Footer"><footer>About footer</footer></div>
  </main>
</body>
</html>
