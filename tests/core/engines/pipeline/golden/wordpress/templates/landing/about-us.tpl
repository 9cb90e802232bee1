<?php /* Template: about-us */ ?>
[main]
<main data-moxal-block="main" class="about">
    <h1 data-moxal-bind="title">About us</h1>
    <img src='{{ asset "assets/img/team.jpg" }}' alt="Team"/>
    <div data-moxal-partial-override="Footer"><footer>About footer</footer></div>
  </main>
[/main]
