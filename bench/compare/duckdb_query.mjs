// node duckdb_query.mjs TSV_FOLDER QUERY_FILE RUNS
// Loads every TSV of the folder into an in-memory DuckDB table (the file's
// name is the table's), then runs the query RUNS times and prints one line of
// JSON: seconds to load, each query's seconds and the rows of the last run.
import { DuckDBInstance } from '@duckdb/node-api';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const [folder, queryFile, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
const sql = readFileSync(queryFile, 'utf8');
const now = () => Number(process.hrtime.bigint()) / 1e9;

const start = now();
const instance = await DuckDBInstance.create(':memory:');
const db = await instance.connect();
for (const f of readdirSync(folder).filter((n) => n.endsWith('.tsv'))) {
  const table = f.slice(0, -4);
  const path = join(folder, f).replaceAll("'", "''");
  await db.run(`CREATE TABLE "${table}" AS SELECT * FROM read_csv('${path}', delim='\t', header=true, quote='', escape='', all_varchar=false, sample_size=-1)`);
}
const load = now() - start;
const times = [];
let rows = 0;
for (let i = 0; i < runs; ++i) {
  const t = now();
  const reader = await db.runAndReadAll(sql);
  rows = reader.currentRowCount;
  times.push(now() - t);
}
console.log(JSON.stringify({ load, times, rows }));
