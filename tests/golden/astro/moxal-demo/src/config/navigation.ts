export type NavigationItem = {
  title: string;
  url: string;
  children?: NavigationItem[];
  external?: boolean;
  variant?: "link" | "button";
  hidden?: boolean;
};

export const navigation: NavigationItem[] = [
  {
    "title": "Home",
    "url": "/"
  },
  {
    "title": "Journal",
    "url": "/blog/"
  },
  {
    "title": "About",
    "url": "/about/"
  },
  {
    "title": "Search",
    "url": "/search/"
  },
  {
    "title": "Launch",
    "url": "/launch/"
  }
];

export const navigationActions: NavigationItem[] = [];
