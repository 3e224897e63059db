// The script of the live section. Its evaluator follows engine/evaluation.cpp
// step by step, in the same order and with the same comparisons, so that
// its answers are rule_eval's to the last bit: fuzzylite's tolerance, the
// minimum and maximum that pass over NaN, the terms that hold, the
// situations that fire, and the centroid's sums over the same midpoints.
#include "view/live_script.h"

namespace {

// Holds the browser script that evaluates the controller on the page. It reads its data from the
// live-data element and prepares the output's midpoints, memberships and supports once. From then
// on update() does each round: it reads the fields, evaluate() turns them into terms held,
// firings, strengths and an answer, and the show functions draw that one result. The fields are
// the only input update() reads, so a moved slider or a clicked panel writes them first. The live
// section is unhidden only at the end, just before the first update.
constexpr std::string_view script = R"js(
(function () {
'use strict';
var data = JSON.parse(document.getElementById('live-data').textContent);
var inputs = data.inputs, output = data.output, surface = data.surface;
var svgNS = document.querySelector('svg').namespaceURI;

// The evaluation, as engine/evaluation.cpp has it.
var tolerance = 1e-6;
function isNaN_(x) { return x !== x; }
function roughlyEqual(a, b) {
  return a === b || Math.abs(a - b) < tolerance || (isNaN_(a) && isNaN_(b));
}
function clearlyBelow(a, b) { return !roughlyEqual(a, b) && a < b; }
function clearlyAbove(a, b) { return !roughlyEqual(a, b) && a > b; }
function membership(t, x) {
  if (isNaN_(x)) { return x; }
  if (clearlyBelow(x, t[0]) || clearlyAbove(x, t[2])) { return 0; }
  if (roughlyEqual(x, t[1])) { return 1; }
  if (clearlyBelow(x, t[1])) { return (x - t[0]) / (t[1] - t[0]); }
  return (t[2] - x) / (t[2] - t[1]);
}
function smaller(a, b) {
  if (isNaN_(a)) { return b; }
  if (isNaN_(b)) { return a; }
  return a < b ? a : b;
}
function larger(a, b) {
  if (isNaN_(a)) { return b; }
  if (isNaN_(b)) { return a; }
  return a > b ? a : b;
}
var outputTerms = output.triangles;
var minimum = outputTerms[0][1], maximum = outputTerms[outputTerms.length - 1][1];
var step = (maximum - minimum) / data.resolution;
var midpoints = [];
for (var index = 0; index < data.resolution; ++index) {
  midpoints.push(minimum + (index + 0.5) * step);
}
var outputMemberships = [], supports = [];
outputTerms.forEach(function (triangle) {
  var values = midpoints.map(function (x) { return membership(triangle, x); });
  var first = 0, last = values.length;
  while (first < values.length && !(values[first] > 0)) { ++first; }
  while (last > 0 && !(values[last - 1] > 0)) { --last; }
  outputMemberships.push(values);
  supports.push([first, Math.max(first, last)]);
});
var conclusions = {};
data.rules.forEach(function (entry) { conclusions[entry[0]] = entry[1]; });
var conflicts = {};
data.conflicts.forEach(function (situation) { conflicts[situation] = true; });
var defaultValue = data['default'] === null ? NaN : data['default'];

function inputValue(place, value) {
  if (!data.clamp) { return value; }
  var terms = inputs[place].triangles;
  if (value > terms[terms.length - 1][1]) { return terms[terms.length - 1][1]; }
  if (value < terms[0][1]) { return terms[0][1]; }
  return value;
}
function holdTerms(place, value) {
  var held = [], terms = inputs[place].triangles;
  for (var term = 0; term < terms.length; ++term) {
    if (clearlyBelow(value, terms[term][0])) { break; }
    var degree = membership(terms[term], value);
    if (clearlyAbove(degree, 0) || isNaN_(degree)) { held.push({ term: term, degree: degree }); }
  }
  return held;
}
function situationIndex(situation) {
  var index = 0;
  for (var place = 0; place < inputs.length; ++place) {
    index = index * inputs[place].terms.length + situation[place];
  }
  return index;
}
function centroid(strengths) {
  var fired = [], from = midpoints.length, to = 0, term, point;
  for (term = 0; term < strengths.length; ++term) {
    if (strengths[term] > 0) {
      fired.push(term);
      from = Math.min(from, supports[term][0]);
      to = Math.max(to, supports[term][1]);
    }
  }
  if (from >= to) { return NaN; }
  var heights = new Float64Array(to - from);
  fired.forEach(function (term) {
    for (var point = supports[term][0]; point < supports[term][1]; ++point) {
      var cut = strengths[term] < outputMemberships[term][point] ? strengths[term] : outputMemberships[term][point];
      var height = heights[point - from];
      heights[point - from] = height < cut ? cut : height;
    }
  });
  var moment = 0, area = 0;
  for (point = from; point < to; ++point) {
    moment += heights[point - from] * midpoints[point];
    area += heights[point - from];
  }
  return moment / area;
}
function evaluate(values) {
  var taken = [], held = [], place;
  for (place = 0; place < inputs.length; ++place) {
    taken.push(inputValue(place, values[place]));
    held.push(holdTerms(place, taken[place]));
  }
  var firings = [], strengths = outputTerms.map(function () { return 0; });
  held[0].forEach(function (puck) {
    held[1].forEach(function (possession) {
      held[2].forEach(function (score) {
        held[3].forEach(function (time) {
          var strength = smaller(smaller(smaller(puck.degree, possession.degree), score.degree), time.degree);
          if (!clearlyAbove(strength, 0)) { return; }
          var situation = [puck.term, possession.term, score.term, time.term];
          var index = situationIndex(situation);
          firings.push({ situation: situation, index: index, strength: strength });
          (conclusions[index] || []).forEach(function (given) {
            strengths[given[0]] = larger(strengths[given[0]], strength);
          });
        });
      });
    });
  });
  var fired = strengths.some(function (strength) { return strength > 0; });
  return { taken: taken, held: held, firings: firings, strengths: strengths,
           fired: fired, answer: fired ? centroid(strengths) : defaultValue };
}

// What the page shows of it.
// Numbers as the programs write them: the shortest digits that read back,
// fixed or with an exponent, whichever is shorter (fixed on a tie), as C++'s
// to_chars chooses.
function numberText(x) {
  if (isNaN_(x)) { return 'nan'; }
  if (x === Infinity) { return 'inf'; }
  if (x === -Infinity) { return '-inf'; }
  if (x === 0) { return '0'; }
  var sign = x < 0 ? '-' : '', parts = Math.abs(x).toExponential().split('e');
  var digits = parts[0].replace('.', ''), exponent = Number(parts[1]);
  var power = Math.abs(exponent);
  var scientific = sign + parts[0] + 'e' + (exponent < 0 ? '-' : '+') + (power < 10 ? '0' : '') + power;
  var fixed = exponent < 0 ? '0.' + '0'.repeat(-exponent - 1) + digits
    : exponent + 1 >= digits.length ? digits + '0'.repeat(exponent + 1 - digits.length)
    : digits.slice(0, exponent + 1) + '.' + digits.slice(exponent + 1);
  return (sign + fixed).length <= scientific.length ? sign + fixed : scientific;
}
function element(name, attributes, text) {
  var made = name.indexOf('svg:') === 0 ? document.createElementNS(svgNS, name.slice(4))
                                        : document.createElement(name);
  Object.keys(attributes || {}).forEach(function (key) { made.setAttribute(key, attributes[key]); });
  if (text !== undefined) { made.textContent = text; }
  return made;
}
function situationTerms(situation) {
  return situation.map(function (term, place) { return inputs[place].terms[term]; }).join(' ');
}
var fields = inputs.map(function (input) { return document.getElementById('live-' + input.name); });
var sliders = inputs.map(function (input) { return document.getElementById('live-' + input.name + '-slider'); });
function fieldValue(field) {
  return field.value.trim() === '' ? NaN : Number(field.value);
}

// A membership plot: the triangles over the range, the value marked.
// The range runs under the slider's thumb, from end to end.
var plotWidth = 292, plotHeight = 64, plotLeft = 16, plotTop = 16;
function plotX(terms, value) {
  var low = terms[0][1], high = terms[terms.length - 1][1];
  return plotLeft + (value - low) / (high - low) * plotWidth;
}
function plotY(degree) { return plotTop + (1 - degree) * plotHeight; }
// Drawn once: the triangles over the range, between a layer beneath them
// and one above, which each update empties and draws again.
function plot(svg, variable) {
  var terms = variable.triangles, low = terms[0][1], high = terms[terms.length - 1][1];
  svg.setAttribute('viewBox', '0 0 ' + (plotWidth + 2 * plotLeft) + ' ' + (plotTop + plotHeight + 30));
  var beneath = svg.appendChild(element('svg:g'));
  terms.forEach(function (t, term) {
    var left = Math.max(t[0], low), right = Math.min(t[2], high);
    var points = [[left, membership(t, left)], [t[1], 1], [right, membership(t, right)]];
    svg.appendChild(element('svg:polyline', {
      points: points.map(function (p) { return plotX(terms, p[0]) + ',' + plotY(p[1]); }).join(' '),
      fill: 'none', stroke: '#1f3b5a', 'stroke-width': 1 }));
    svg.appendChild(element('svg:text', { x: plotX(terms, t[1]), y: plotTop + plotHeight + 13,
      'font-size': 11, 'text-anchor': 'middle' }, variable.terms[term]));
  });
  return { beneath: beneath, above: svg.appendChild(element('svg:g')), terms: terms };
}
function emptied(layer) {
  while (layer.firstChild) { layer.removeChild(layer.firstChild); }
  return layer;
}
function mark(layer, terms, value, text) {
  if (!isFinite(value)) { return; }
  var x = plotX(terms, Math.min(Math.max(value, terms[0][1]), terms[terms.length - 1][1]));
  layer.appendChild(element('svg:line', { x1: x, x2: x, y1: plotTop - 4, y2: plotTop + plotHeight,
    stroke: '#c00', 'stroke-width': 2 }));
  // The value's text runs from its line into the plot, never off its edge.
  var right = x > plotLeft + plotWidth / 2;
  layer.appendChild(element('svg:text', { x: right ? x - 3 : x + 3, y: plotTop + plotHeight + 26,
    'font-size': 11, 'text-anchor': right ? 'end' : 'start', fill: '#c00' }, text));
}

function heldText(place, result) {
  var held = result.held[place];
  if (held.length === 0) { return 'no term holds'; }
  if (isNaN_(held[0].degree)) { return 'every term at nan, which counts for nothing'; }
  return held.map(function (h) { return inputs[place].terms[h.term] + ' ' + numberText(h.degree); }).join(', ');
}
var inputPlots = inputs.map(function (input) {
  return plot(document.querySelector('#live svg[data-variable="' + input.name + '"]'), input);
});
function showInputs(values, result) {
  inputs.forEach(function (input, place) {
    mark(emptied(inputPlots[place].above), input.triangles, result.taken[place],
         numberText(result.taken[place]));
    var taken = numberText(result.taken[place]) !== numberText(values[place])
      ? ', taken as ' + numberText(result.taken[place]) : '';
    document.getElementById('live-' + input.name + '-held').textContent =
      input.name + ' ' + numberText(values[place]) + taken + ': ' + heldText(place, result);
  });
}

// More lines than this are folded, as the page folds its conflicts.
var shownOpen = 10;
function ruleLines(result) {
  var lines = [];
  result.firings.forEach(function (firing) {
    (conclusions[firing.index] || []).forEach(function (given) {
      var line = element('li', { 'class': conflicts[firing.index] ? 'live-conflict' : '' });
      line.appendChild(document.createTextNode(situationTerms(firing.situation) + ' -> ' +
        output.terms[given[0]] + ', strength ' + numberText(firing.strength) + ':'));
      given[1].forEach(function (at) {
        var place = data.files[at[0]] + ':' + at[1];
        line.appendChild(document.createTextNode(' '));
        line.appendChild(element('span', { 'data-rule': place, 'data-strength': numberText(firing.strength) }, place));
      });
      if (given[2] > 0) { line.appendChild(document.createTextNode(' (+' + given[2] + ' more)')); }
      if (conflicts[firing.index]) { line.appendChild(element('strong', {}, ' (rules disagree)')); }
      lines.push(line);
    });
  });
  return lines;
}
function whyNone(result) {
  var reasons = [];
  inputs.forEach(function (input, place) {
    if (result.held[place].length > 0) { return; }
    var terms = input.triangles, low = terms[0][1], high = terms[terms.length - 1][1];
    var value = result.taken[place];
    reasons.push(input.name + ' ' + numberText(value) + ' is beyond its range ' + numberText(low) +
      ' to ' + numberText(high) + '; --clamp would take it at ' + numberText(value < low ? low : high));
  });
  if (reasons.length > 0) { return ['No rule fires: an input holds no term.', reasons]; }
  if (result.firings.length === 0) { return ['No rule fires: every input is nan.', []]; }
  return ['No rule fires: no rule for the situations that hold here.',
          result.firings.map(function (firing) { return situationTerms(firing.situation); })];
}
function showRules(result) {
  var rules = document.getElementById('live-rules');
  while (rules.firstChild) { rules.removeChild(rules.firstChild); }
  if (!result.fired) {
    var why = whyNone(result), list = element('ul');
    rules.appendChild(element('p', { 'class': 'live-none' }, why[0]));
    why[1].forEach(function (reason) { list.appendChild(element('li', {}, reason)); });
    rules.appendChild(list);
    return;
  }
  var lines = ruleLines(result), list = element('ul');
  lines.forEach(function (line) { list.appendChild(line); });
  var said = lines.length === 1 ? '1 rule fires' : lines.length + ' rules fire';
  if (lines.length > shownOpen) {
    var folded = element('details');
    folded.appendChild(element('summary', {}, said + ': show them'));
    folded.appendChild(list);
    rules.appendChild(folded);
  } else {
    rules.appendChild(element('p', {}, said + ':'));
    rules.appendChild(list);
  }
  rules.appendChild(element('p', {}, 'Conclusions: ' + result.strengths.map(function (strength, term) {
    return strength > 0 ? output.terms[term] + ' ' + numberText(strength) : '';
  }).filter(Boolean).join(', ')));
}
var outputPlot = plot(document.getElementById('live-output'), output);
function showOutput(result) {
  var terms = output.triangles, above = emptied(outputPlot.above);
  var beneath = emptied(outputPlot.beneath);
  // Each concluded term cut at its strength, over the aggregate of them all.
  result.strengths.forEach(function (strength, term) {
    if (!(strength > 0)) { return; }
    var points = [];
    for (var point = supports[term][0]; point < supports[term][1]; ++point) {
      points.push(plotX(terms, midpoints[point]) + ',' +
                  plotY(Math.min(outputMemberships[term][point], strength)));
    }
    above.appendChild(element('svg:polyline', { points: points.join(' '), fill: 'none',
      stroke: '#2a788e', 'stroke-dasharray': '3 2' }));
  });
  if (result.fired) {
    var aggregate = midpoints.map(function (x, point) {
      var height = 0;
      result.strengths.forEach(function (strength, term) {
        if (strength > 0) { height = Math.max(height, Math.min(outputMemberships[term][point], strength)); }
      });
      return plotX(terms, x) + ',' + plotY(height);
    });
    beneath.appendChild(element('svg:polygon', { points: [plotX(terms, minimum) + ',' + plotY(0)]
      .concat(aggregate, [plotX(terms, maximum) + ',' + plotY(0)]).join(' '),
      fill: '#7ad151', 'fill-opacity': 0.5, stroke: 'none' }));
  }
  mark(above, terms, result.answer, numberText(result.answer));
}
function showAnswer(values, result) {
  var answer = document.getElementById('answer');
  answer.setAttribute('data-value', numberText(result.answer));
  var at = values.map(numberText).join(',');
  answer.textContent = result.fired || !isNaN_(result.answer)
    ? 'Desired_Position at ' + at + ': ' + numberText(result.answer) + (result.fired ? '' : ' (--default)')
    : 'Desired_Position at ' + at + ': no rule fires, so no number';
  var toast = document.getElementById('live-toast');
  toast.textContent = answer.textContent + ' \u2191';
}
function update() {
  var values = fields.map(fieldValue);
  var result = evaluate(values);
  showInputs(values, result);
  showRules(result);
  showOutput(result);
  showAnswer(values, result);
  return result;
}

fields.forEach(function (field, place) {
  field.addEventListener('input', function () {
    if (field.value.trim() !== '' && isFinite(Number(field.value))) { sliders[place].value = field.value; }
    update();
  });
  sliders[place].addEventListener('input', function () {
    field.value = sliders[place].value;
    update();
  });
});

// A click in a panel takes the point of the cell under it, the panel's
// held inputs at the values the panel holds.
var columns = surface.panelValues[1].length;
Array.prototype.forEach.call(document.querySelectorAll('svg[data-panel]'), function (svg) {
  svg.classList.add('live-panel');
  svg.addEventListener('click', function (event) {
    var point = svg.createSVGPoint();
    point.x = event.clientX;
    point.y = event.clientY;
    var at = point.matrixTransform(svg.getScreenCTM().inverse());
    var column = Math.floor((at.x - surface.left) / surface.cellWidth);
    var row = Math.floor((at.y - surface.top) / surface.cellHeight);
    if (column < 0 || row < 0 || column >= surface.acrossSteps.length || row >= surface.downSteps.length) { return; }
    var panel = Number(svg.getAttribute('data-panel'));
    var values = fields.map(fieldValue);
    values[surface.across] = surface.acrossSteps[column];
    values[surface.down] = surface.downSteps[row];
    values[surface.panelPlaces[0]] = surface.panelValues[0][Math.floor(panel / columns)];
    values[surface.panelPlaces[1]] = surface.panelValues[1][panel % columns];
    values.forEach(function (value, place) {
      fields[place].value = String(value);
      sliders[place].value = String(value);
    });
    update();
    document.getElementById('live-toast').hidden = false;
  });
});
document.getElementById('live-toast').addEventListener('click', function () {
  document.getElementById('live-toast').hidden = true;
});

document.getElementById('live').hidden = false;
update();
}());
)js";

} // namespace

// A view of a literal, valid for the whole run; it holds no script tags. It runs at once and looks
// its elements up by id, so it must come after them on the page. evaluate() takes the inputs in
// the order Puck_Position, Possession, Game_Score, Game_Time, and the data must list them so. Each
// rule entry pairs a situation's index with its conclusions: a term, its places in the files and a
// count of further ones. Panels are numbered row by row: with three columns, panel 5 is row 1,
// column 2.
std::string_view live_script() {
    return script;
}
