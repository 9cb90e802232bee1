<!DOCTYPE html>
<html>
<head><title>About</title></head>
<body>
  <nav>About nav</nav>
  <div class="cta"><a href="contact.html">Contact</a></div>
  <main class="about">
    <h1>About us</h1>
    <img src='{{ asset "assets/img/team.jpg" }}' alt="Team"/>
    <div><footer>About footer</footer></div>
  </main>
</body>
</html>
