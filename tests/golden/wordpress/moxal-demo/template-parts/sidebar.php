<aside class="page__aside">
        <h2 class="page__aside-title">Elsewhere</h2>
        <ul>
          <li><a href="/blog/">The journal</a></li>
          <li><a href="/launch/">Type specimen workshop</a></li>
        </ul>
      </aside>