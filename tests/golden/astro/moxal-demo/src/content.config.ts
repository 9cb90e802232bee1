import { defineCollection, z } from "astro:content";
import { glob } from "astro/loaders";

const blogCollection = defineCollection({
  loader: glob({ pattern: "**/*.{md,mdx}", base: "./src/content/blog" }),
  schema: z.object({
    title: z.string().optional(),
    summary: z.string().optional(),
    description: z.string().optional(),
    date: z.coerce.date().optional(),
    pubDate: z.coerce.date().optional(),
    author: z.string().optional(),
    category: z.string().optional(),
    status: z.string().optional(),
    categories: z.array(z.string()).optional(),
    featured_image: z.string().optional(),
    image: z.string().optional(),
    heroImage: z.string().optional(),
    tags: z.array(z.string()).optional(),
    draft: z.boolean().optional()
  })
});

export const collections = { "blog": blogCollection };
