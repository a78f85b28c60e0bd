// Keys per second of the peer libraries over the rows of a batch file (Windows-1252, as
// identifiers_bench --write-rows writes it): rfc-facil for a person's and a company's RFC,
// curp for the CURP. Each figure is the median of REPEATS passes over all the rows.
//   node peers.js ROWS.csv REPEATS     (with rfc-facil and curp installed beside it)
'use strict';
const fs = require('fs');
const RfcFacil = require('rfc-facil');
const curp = require('curp');

// The rows hold no line break inside a field: split lines, then fields with "" quoting.
function fieldsOf(line) {
  const fields = [];
  let field = '', quoted = false;
  for (let i = 0; i < line.length; ++i) {
    const c = line[i];
    if (quoted) {
      if (c === '"' && line[i + 1] === '"') { field += '"'; ++i; }
      else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { fields.push(field); field = ''; }
    else field += c;
  }
  fields.push(field);
  return fields;
}

const [path, repeatsText] = process.argv.slice(2);
const lines = fs.readFileSync(path, 'latin1').split('\r\n').slice(1).filter((l) => l !== '');
const people = [], companies = [];
for (const line of lines) {
  const [kind, paternal, maternal, given, company, date, sex, state] = fieldsOf(line);
  const [year, month, day] = date.split('-').map(Number);
  if (kind === 'person') people.push({ paternal, maternal, given, year, month, day, sex, state });
  else companies.push({ company, year, month, day });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Keys per second of compute over items, and a checksum so that no work can be left out.
function measure(items, compute) {
  const rates = [];
  let check = 0;
  for (let pass = 0; pass < Number(repeatsText); ++pass) {
    const start = process.hrtime.bigint();
    for (const item of items) check += compute(item).length;
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    rates.push(items.length / seconds);
  }
  return { rate: median(rates), check };
}

const results = {
  person_rfc: measure(people, (p) => RfcFacil.forNaturalPerson({
    name: p.given, firstLastName: p.paternal, secondLastName: p.maternal,
    day: p.day, month: p.month, year: p.year })),
  curp: measure(people, (p) => {
    const person = curp.getPersona();
    person.nombre = p.given;
    person.apellidoPaterno = p.paternal;
    person.apellidoMaterno = p.maternal;
    person.genero = p.sex;
    person.fechaNacimiento = `${String(p.day).padStart(2, '0')}-${String(p.month).padStart(2, '0')}-${p.year}`;
    person.estado = p.state;
    return curp.generar(person);
  }),
  company_rfc: measure(companies, (c) => RfcFacil.forJuristicPerson({
    name: c.company, day: c.day, month: c.month, year: c.year })),
};
for (const [name, { rate }] of Object.entries(results)) console.log(`${name} ${rate.toFixed(0)}`);
