/*
 * Turns an ESimbolo value into pixels on a canvas the caller supplies. DibujarSimbolo finds the
 * value's family by its place in the enum and hands it to that family's function, whose switch
 * fills fresh CMascara cells in coordinates from 0 to 32. Pintar then carries each mask to the
 * canvas, shifted to the cell's corner, and is the only function here that writes there. Shapes
 * put in one mask fuse into one silhouette with one colour and outline, while separate masks stack
 * in the order they are painted, the last on top. Nothing is kept between calls, so symbols can be
 * drawn in any order.
 */
#pragma once
// The symbols of the sample icon tiles: a simple drawn picture per order, ability, formation and
// replay control, so a button tells what it does at a glance. A symbol is built in a 32 x 32 cell
// from masks of simple shapes (discs, rings, thick strokes, polygons); each mask is painted in its
// colour, with a light that falls from the top and a one-pixel dark outline that keeps the parts
// apart and the symbol clear of the tile.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "LienzoMuestra.h"

namespace simbolos_iconos {

// The order of the entries is part of the logic: DibujarSimbolo tells the families apart by
// comparing with SacarEspecial, Explorar and Dotacion, the last entry of the first three. A new
// entry must go inside its family's run, before that last one, or the comparisons must change with
// it. Ninguno lands in the orders' range and draws nothing.
enum class ESimbolo : uint8_t {
    Ninguno,
    // Orders.
    Cancelar, Atacar, Andar, Abortar, Reparar, Mantener, Orientar, Proteger, Patrullar, Unir,
    Distribuir, Dividir, Degradar, Sacar, Defensiva, Ofensiva, Mejorar, Puente, Torre, Rellenar,
    Reunion, SacarEspecial,
    // Abilities; the ranks take their level from the cell.
    Pilum, Fuego, DisparoRapido, Frenesi, Francisca, Carga, RangoCenturion, RangoJefe,
    RangoGeneral, Fisico, RegresaLobo, Regresa, Sorpresa, Regenerar, Cegar, Aura, Curar, Halcon,
    Lobo, Red, Bolas, Rezar, Projimo, Robar, Niebla, Bosque, Almas, Botiquin, Espejismo, Veneno,
    Metralla, Parto, Arenga, Veterania, Cabeza, Explorar,
    // Formations.
    Cuadro, Linea, Columna, Tortuga, Cunya, Dispersa, Tiro, Muralla, Defensa, Dotacion,
    // Controls of a replayed sequence.
    Reproducir, Pausa, Parar, Adelante, Lento, Atras,
};

// The shapes below are written as plain numbers for a cell of this side, so changing it alone
// would clip or misplace the drawings, not scale them.
constexpr int32_t kLado = 32;
constexpr float kPi = 3.14159265f;

// Pintar lays the outline down in this flat colour, without the light. The tower's window and the
// wolf's eyes also use it as a body colour, and there it does take the light.
constexpr uint32_t kContorno = 0xFF141414;
constexpr uint32_t kBlanco = 0xFFE8E4D8;
constexpr uint32_t kHierro = 0xFFB8C0C8;
constexpr uint32_t kOro = 0xFFE0B040;
constexpr uint32_t kRojo = 0xFFD84030;
constexpr uint32_t kVerde = 0xFF70C850;
constexpr uint32_t kAzul = 0xFF60A8E8;
constexpr uint32_t kMadera = 0xFFA07040;
constexpr uint32_t kNaranja = 0xFFF08828;
constexpr uint32_t kAmarillo = 0xFFF8E060;
constexpr uint32_t kPiedra = 0xFF9A968C;
constexpr uint32_t kPupila = 0xFF203858;

struct TPunto {
    float x;
    float y;
};

// The pixels of a cell that a shape covers, each tested at its centre.
class CMascara {
public:
    // Positions outside the cell count as empty. Pintar relies on this when it asks for the
    // neighbours of edge pixels, such as column -1 or row 32.
    bool Lleno(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < kLado && y < kLado && pixeles[y][x];
    }
    // The near edges are included and the far ones are not, so rectangles that share an edge
    // neither overlap nor leave a gap. Rect(14, 10, 4, 12) takes the centres 14.5 to 17.5, which
    // is columns 14 to 17.
    void Rect(float x, float y, float w, float h) {
        Cubrir([&](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; });
    }
    void Disco(float cx, float cy, float r) {
        Cubrir([&](float px, float py) { return std::hypot(px - cx, py - cy) <= r; });
    }
    // A ring of that mean radius and thickness from angle a0 to a1 in degrees, counter-clockwise
    // from the right as seen on screen.
    void Anillo(float cx, float cy, float r, float grosor, float a0 = 0.0f, float a1 = 360.0f) {
        // The distance from the mean radius is tested first, half the thickness to each side, and
        // the angle after it.
        Cubrir([&](float px, float py) {
            if (std::fabs(std::hypot(px - cx, py - cy) - r) > grosor / 2.0f) return false;
            // Rows grow downwards, so the vertical difference is taken as cy - py to make angles
            // grow counter-clockwise on the screen: 90 is the top and 270 the bottom.
            const float a = std::atan2(cy - py, px - cx) * 180.0f / kPi;
            // Measures how far the pixel lies past a0, from 0 to under 360, and compares the sum
            // with a1, so a1 may exceed 360 for an arc that crosses the right-hand side. From 100
            // to 380, a pixel at 10 degrees gives 630 mod 360 = 270, and 370 is within the arc;
            // one at 50 gives 310, and 410 is outside. The 720 keeps the argument of fmod from
            // going negative for the start angles used here.
            return a0 + std::fmod(a - a0 + 720.0f, 360.0f) <= a1;
        });
    }
    // A stroke of that thickness with round ends.
    void Linea(float x0, float y0, float x1, float y1, float grosor) {
        // Finds the nearest point of the segment as a fraction t of its length and measures the
        // distance to it. Clamping t to 0 and 1 is what rounds the ends, which therefore reach
        // half the thickness beyond the two points. The points must differ, because the squared
        // length is the divisor.
        Cubrir([&](float px, float py) {
            const float dx = x1 - x0, dy = y1 - y0;
            const float t = std::clamp(((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy),
                                       0.0f, 1.0f);
            return std::hypot(px - x0 - t * dx, py - y0 - t * dy) <= grosor / 2.0f;
        });
    }
    // Even-odd rule: a ray runs from the pixel's centre to the right and each edge it crosses
    // flips the answer, so concave outlines such as the bolt of Frenesi work and the direction of
    // the points does not matter. The list must not be empty, since the walk starts at its last
    // point to close the outline.
    void Poligono(std::initializer_list<TPunto> puntos) {
        Cubrir([&](float px, float py) {
            bool dentro = false;
            const TPunto* anterior = puntos.end() - 1;
            for (const TPunto& p : puntos) {
                // An edge counts only if its ends lie on different sides of the pixel's row. This
                // skips level edges, which keeps the division below from having a zero divisor,
                // and counts a corner shared by two edges consistently.
                if ((p.y > py) != (anterior->y > py) &&
                    px < (anterior->x - p.x) * (py - p.y) / (anterior->y - p.y) + p.x) {
                    dentro = !dentro;
                }
                anterior = &p;
            }
            return dentro;
        });
    }
    // The other shapes can only add pixels, so this is the way to cut a part off, and it must come
    // after the shape it cuts. Its limits follow the same rule as Rect.
    void Borrar(float x, float y, float w, float h) {
        for (int32_t j = 0; j < kLado; j++) {
            for (int32_t i = 0; i < kLado; i++) {
                const float px = float(i) + 0.5f, py = float(j) + 0.5f;
                if (px >= x && px < x + w && py >= y && py < y + h) pixeles[j][i] = false;
            }
        }
    }

private:
    // Asks the shape about the centre of each of the cell's pixels and sets those it covers.
    // Pixels already set stay set, so successive shapes add up, and parts that stick out of the
    // cell are dropped because no pixel there is visited.
    template <typename Forma>
    void Cubrir(Forma forma) {
        for (int32_t j = 0; j < kLado; j++) {
            for (int32_t i = 0; i < kLado; i++) {
                if (forma(float(i) + 0.5f, float(j) + 0.5f)) pixeles[j][i] = true;
            }
        }
    }

    // Indexed by row and then column, and all false at the start, so a new mask is empty.
    bool pixeles[kLado][kLado] = {};
};

// The mask in the colour at the cell's corner: its outline first, then its pixels, lighter at the
// top.
inline void Pintar(muestra::TLienzo* lienzo, int32_t x0, int32_t y0, const CMascara& mascara,
                   uint32_t color) {
    // Empty pixels that touch a filled one, diagonals included, become the outline. It lies
    // outside the shape, so it takes nothing from this mask but can cover pixels of masks painted
    // earlier. A shape that reaches the cell's border has no outline on that side, so nothing
    // spills into the next cell.
    for (int32_t y = 0; y < kLado; y++) {
        for (int32_t x = 0; x < kLado; x++) {
            if (mascara.Lleno(x, y)) continue;
            bool borde = false;
            for (int32_t dy = -1; dy <= 1; dy++) {
                for (int32_t dx = -1; dx <= 1; dx++) {
                    borde = borde || mascara.Lleno(x + dx, y + dy);
                }
            }
            if (borde) lienzo->Poner(x0 + x, y0 + y, kContorno);
        }
    }
    for (int32_t y = 0; y < kLado; y++) {
        for (int32_t x = 0; x < kLado; x++) {
            if (!mascara.Lleno(x, y)) continue;
            // The light depends on the row in the cell, not in the shape: 28 in row 0, 0 in row 14
            // and -34 in row 31. Parts of a symbol at the same height are thus shaded alike.
            lienzo->Poner(x0 + x, y0 + y, muestra::Mezclar(color, 28 - 2 * y));
        }
    }
}

// --- shapes that several symbols share ---

// A triangular head from the middle of its base to its tip.
inline void Punta(CMascara& m, TPunto base, TPunto punta, float ancho) {
    // (nx, ny) is the direction turned by a right angle and scaled to ancho, which is therefore
    // half the width of the base. From (9, 14) to (9, 23) with 4.5, the base runs from x = 4.5 to
    // 13.5 at y = 14. The two points must differ, as their distance is a divisor.
    const float dx = punta.x - base.x, dy = punta.y - base.y;
    const float largo = std::hypot(dx, dy);
    const float nx = -dy / largo * ancho, ny = dx / largo * ancho;
    m.Poligono({punta, {base.x + nx, base.y + ny}, {base.x - nx, base.y - ny}});
}

// A thick arrow from the tail to the tip.
inline void Flecha(CMascara& m, TPunto cola, TPunto punta, float grosor, float cabeza) {
    // cabeza is the length of the head, taken off the total: the shaft ends where the head begins.
    // For Andar, from (5, 16) to (27, 16) with a head of 9, the base falls at x = 18 and the head
    // spreads 7.2 to each side of the line. The shaft's round start reaches half its thickness
    // behind the tail.
    const float dx = punta.x - cola.x, dy = punta.y - cola.y;
    const float largo = std::hypot(dx, dy);
    const TPunto base{punta.x - dx / largo * cabeza, punta.y - dy / largo * cabeza};
    m.Linea(cola.x, cola.y, base.x, base.y, grosor);
    Punta(m, base, punta, cabeza * 0.8f);
}

// An arc with a head at its end a1, pointing on counter-clockwise.
inline void ArcoFlecha(CMascara& m, TPunto centro, float r, float grosor, float a0, float a1) {
    m.Anillo(centro.x, centro.y, r, grosor, a0, a1);
    // a1 goes straight into the sine and cosine, so an end past 360 needs no reduction: 380 gives
    // the same point as 20.
    const float a = a1 * kPi / 180.0f;
    const TPunto fin{centro.x + r * std::cos(a), centro.y - r * std::sin(a)};
    // (-sin a, -cos a) is the counter-clockwise tangent with y pointing down. The head starts on
    // the arc's mean radius and is 6 long, so the arc has to leave an opening large enough for it.
    Punta(m, fin, {fin.x - 6.0f * std::sin(a), fin.y - 6.0f * std::cos(a)}, 4.5f);
}

// A sword from its pommel to its tip: the blade in iron, grip and guard in gold.
inline void Espada(muestra::TLienzo* l, int32_t x0, int32_t y0, TPunto pomo, TPunto punta) {
    const float dx = punta.x - pomo.x, dy = punta.y - pomo.y;
    const float largo = std::hypot(dx, dy);
    // The guard sits at 28% of the way from pommel to tip and the blade starts at 33%. From (7,
    // 25) to (25, 7) the guard is centred near (12, 20).
    const TPunto guarda{pomo.x + dx * 0.28f, pomo.y + dy * 0.28f};
    const float nx = -dy / largo * 4.5f, ny = dx / largo * 4.5f;
    CMascara puno, hoja;
    puno.Linea(pomo.x, pomo.y, guarda.x, guarda.y, 2.5f);
    puno.Linea(guarda.x - nx, guarda.y - ny, guarda.x + nx, guarda.y + ny, 2.5f);
    hoja.Linea(guarda.x + dx * 0.05f, guarda.y + dy * 0.05f, punta.x, punta.y, 3.0f);
    // The blade goes last, so that it lies over the middle of the guard.
    Pintar(l, x0, y0, puno, kOro);
    Pintar(l, x0, y0, hoja, kHierro);
}

// A heater shield with its top edge at y.
inline void Escudo(CMascara& m, float cx, float y, float ancho, float alto) {
    // The sides run straight down for 55% of the height and then close to a point at the bottom.
    // Escudo(m, 16, 5, 20, 23) has sides at x = 6 and 26 down to y = 17.65 and its point at y =
    // 28.
    const float mitad = ancho / 2.0f;
    m.Poligono({{cx - mitad, y}, {cx + mitad, y}, {cx + mitad, y + alto * 0.55f},
                {cx, y + alto}, {cx - mitad, y + alto * 0.55f}});
}

// An open eye: the almond's outline and, apart, its pupil.
inline void Ojo(CMascara& ojo, CMascara& pupila) {
    // The almond is a filled shape; the pupil has its own mask so that it can take another colour,
    // and must be painted after the almond to be seen.
    ojo.Poligono({{4, 16}, {9, 10.5f}, {16, 8.5f}, {23, 10.5f}, {28, 16}, {23, 21.5f}, {16, 23.5f},
                  {9, 21.5f}});
    pupila.Disco(16, 16, 4.5f);
}

// Chevrons of rank, one per level from the bottom up, each outlined apart.
inline void Galones(muestra::TLienzo* l, int32_t x, int32_t y, int32_t cuantos, uint32_t color) {
    // A count of 0 draws nothing. The peaks stand at y = 23, 18.5, 14, 9.5 and 5, so five chevrons
    // are the most that fit; a sixth would peak at 0.5 and be cut by the cell's top.
    for (int32_t i = 0; i < cuantos; i++) {
        const float base = 23.0f - 4.5f * float(i);
        CMascara galon;
        galon.Linea(8, base + 3.5f, 16, base, 2.5f);
        galon.Linea(16, base, 24, base + 3.5f, 2.5f);
        Pintar(l, x, y, galon, color);
    }
}

// Small round marks, apart from each other: a formation's men.
inline void Puntos(CMascara& m, std::initializer_list<TPunto> puntos) {
    // The radius suits the small grid: a centre on halves, such as (8.5, 8.5), fills a block of 3
    // x 3 pixels, and one on whole numbers fills 4 x 4 without its corners. Marks 5 apart in a row
    // therefore keep at least one empty column between them.
    for (const TPunto& p : puntos) m.Disco(p.x, p.y, 1.6f);
}

// A hooked arrow that turns back: up on the right, over, and down on the left.
inline void Regreso(CMascara& m) {
    // The three parts meet because the arc's ends are at 16 + 7 = 23 and 16 - 7 = 9, the columns
    // of the stroke and of the head.
    m.Linea(23, 26, 23, 14, 3);
    m.Anillo(16, 14, 7, 3, 0, 180);
    Punta(m, {9, 14}, {9, 23}, 4.5f);
}

// --- the symbols ---

inline void SimboloOrden(muestra::TLienzo* l, int32_t x, int32_t y, ESimbolo simbolo) {
    // By habit m is the body and n the part laid over it. Cases that share a mask between strokes
    // do so to have no outline where the strokes meet.
    CMascara m, n;
    switch (simbolo) {
        case ESimbolo::Cancelar:
            m.Linea(8, 8, 24, 24, 4);
            m.Linea(24, 8, 8, 24, 4);
            return Pintar(l, x, y, m, kRojo);
        case ESimbolo::Atacar:
            Espada(l, x, y, {7, 25}, {25, 7});
            // The second sword is painted over the first where they cross.
            return Espada(l, x, y, {25, 25}, {7, 7});
        case ESimbolo::Andar:
            Flecha(m, {5, 16}, {27, 16}, 5, 9);
            return Pintar(l, x, y, m, kBlanco);
        case ESimbolo::Abortar:
            m.Anillo(16, 16, 10, 3);
            m.Linea(9, 23, 23, 9, 3);
            return Pintar(l, x, y, m, kRojo);
        case ESimbolo::Reparar:
            m.Linea(8, 25, 19, 14, 3);
            n.Linea(14, 8, 24, 18, 5);
            Pintar(l, x, y, m, kMadera);
            return Pintar(l, x, y, n, kHierro);
        case ESimbolo::Mantener:  // an anchor
            m.Anillo(16, 6.5f, 2.5f, 2);
            m.Linea(16, 9, 16, 26, 3);
            m.Linea(11, 12, 21, 12, 2.5f);
            // From 200 to 340 degrees the arc passes through the bottom, at y = 17 + 9 = 26, where
            // the shank ends. The two triangles after it cover the arc's ends as flukes.
            m.Anillo(16, 17, 9, 3, 200, 340);
            m.Poligono({{7.5f, 15}, {4.5f, 21}, {10.5f, 21}});
            m.Poligono({{24.5f, 15}, {21.5f, 21}, {27.5f, 21}});
            return Pintar(l, x, y, m, kHierro);
        case ESimbolo::Orientar:
            // Sweeps 280 degrees and leaves 80 open at the upper right, where the head goes.
            ArcoFlecha(m, {16, 17}, 9, 3, 100, 380);
            return Pintar(l, x, y, m, kBlanco);
        case ESimbolo::Proteger:  // a shield before a man
            m.Disco(21, 8, 3.5f);
            m.Poligono({{15, 13}, {27, 13}, {28, 27}, {14, 27}});
            Escudo(n, 12, 11, 13, 16);
            Pintar(l, x, y, m, kBlanco);
            return Pintar(l, x, y, n, kAzul);
        case ESimbolo::Patrullar:
            Flecha(m, {5, 11}, {27, 11}, 3, 7);
            Flecha(m, {27, 21}, {5, 21}, 3, 7);
            return Pintar(l, x, y, m, kBlanco);
        case ESimbolo::Unir:  // two paths that meet
            m.Linea(6, 7, 15, 16, 3);
            m.Linea(6, 25, 15, 16, 3);
            Flecha(m, {15, 16}, {28, 16}, 3, 7);
            return Pintar(l, x, y, m, kBlanco);
        case ESimbolo::Distribuir:  // one path that forks
            m.Linea(4, 16, 12, 16, 3);
            Flecha(m, {12, 16}, {27, 6}, 3, 6);
            Flecha(m, {12, 16}, {27, 26}, 3, 6);
            return Pintar(l, x, y, m, kBlanco);
        case ESimbolo::Dividir:  // a disc broken in two
            // Each half keeps its own side of its disc: columns up to 12 here and from 19 on in
            // the other mask. The six columns between them stay empty except for the outlines.
            m.Disco(13, 16, 9);
            m.Borrar(13, 0, 19, 32);
            n.Disco(19, 16, 9);
            n.Borrar(0, 0, 19, 32);
            Pintar(l, x, y, m, kBlanco);
            return Pintar(l, x, y, n, kBlanco);
        case ESimbolo::Degradar:
            // The middle of each stroke pair is 6 lower than its ends, so the chevrons point down;
            // Mejorar swaps the two heights to point up.
            for (const float y0 : {8.0f, 16.0f}) {
                m.Linea(8, y0, 16, y0 + 6, 3.5f);
                m.Linea(16, y0 + 6, 24, y0, 3.5f);
            }
            return Pintar(l, x, y, m, kRojo);
        case ESimbolo::Mejorar:
            for (const float y0 : {8.0f, 16.0f}) {
                m.Linea(8, y0 + 6, 16, y0, 3.5f);
                m.Linea(16, y0, 24, y0 + 6, 3.5f);
            }
            return Pintar(l, x, y, m, kOro);
        case ESimbolo::Sacar:
        case ESimbolo::SacarEspecial:  // out of a door
            m.Rect(5, 6, 11, 21);
            Flecha(n, {11, 16}, {28, 16}, 4, 8);
            Pintar(l, x, y, m, kMadera);
            return Pintar(l, x, y, n, simbolo == ESimbolo::Sacar ? kBlanco : kOro);
        case ESimbolo::Defensiva:
            Escudo(m, 16, 5, 20, 23);
            n.Disco(16, 13, 2.5f);
            Pintar(l, x, y, m, kAzul);
            return Pintar(l, x, y, n, kBlanco);
        case ESimbolo::Ofensiva:  // a sword raised over red
            m.Disco(16, 16, 11);
            Pintar(l, x, y, m, kRojo);
            return Espada(l, x, y, {16, 27}, {16, 5});
        case ESimbolo::Puente:
            m.Rect(4, 10, 24, 4);
            m.Rect(5, 14, 3, 12);
            m.Rect(24, 14, 3, 12);
            // The upper half of a ring, whose ends at x = 7 and 25 fall on the bridge's two legs.
            m.Anillo(16, 26, 9, 3, 0, 180);
            return Pintar(l, x, y, m, kMadera);
        case ESimbolo::Torre:
            m.Rect(10, 10, 12, 18);
            m.Rect(9, 8, 14, 3);
            // Battlements 4 wide at a step of 5: the single empty columns between them, 13 and 18,
            // are filled by the outline. They reach down into the ledge to join it.
            for (const float x0 : {9.0f, 14.0f, 19.0f}) m.Rect(x0, 4, 4, 5);
            n.Rect(15, 15, 2, 5);
            Pintar(l, x, y, m, kPiedra);
            return Pintar(l, x, y, n, kContorno);
        case ESimbolo::Rellenar:
            m.Rect(13, 6, 6, 20);
            m.Rect(6, 13, 20, 6);
            return Pintar(l, x, y, m, kVerde);
        case ESimbolo::Reunion:  // a flag
            m.Linea(10, 5, 10, 27, 2.5f);
            n.Poligono({{11, 6}, {26, 10}, {11, 15}});
            Pintar(l, x, y, m, kMadera);
            return Pintar(l, x, y, n, kRojo);
        default:
            return;
    }
}

// The priests', hunters' and marksmen's abilities, and the veterans' ranks (nivel chevrons).
inline void SimboloSacerdotesYTiradores(muestra::TLienzo* l, int32_t x, int32_t y,
                                        ESimbolo simbolo, int32_t nivel) {
    CMascara m, n;
    switch (simbolo) {
        case ESimbolo::Red:  // a net: a round mesh
            // The same four positions serve for columns and rows: 8, 13.5, 19 and 24.5. With a
            // thickness of 1.5, those on whole numbers come out two pixels wide and those on
            // halves one.
            for (int32_t i = 0; i < 4; i++) {
                const float c = 8.0f + 5.5f * float(i);
                m.Linea(c, 6, c, 26, 1.5f);
                m.Linea(6, c, 26, c, 1.5f);
            }
            return Pintar(l, x, y, m, kBlanco);
        case ESimbolo::Bolas:  // two weights on their cords
            m.Linea(9, 23, 16, 8, 1.5f);
            m.Linea(23, 23, 16, 8, 1.5f);
            n.Disco(9, 23, 4);
            n.Disco(23, 23, 4);
            Pintar(l, x, y, m, kMadera);
            return Pintar(l, x, y, n, kPiedra);
        case ESimbolo::Rezar:  // joined hands under a halo
            m.Poligono({{16, 12}, {22, 27}, {10, 27}});
            n.Anillo(16, 7.5f, 3.5f, 1.5f, 0, 360);
            Pintar(l, x, y, m, kBlanco);
            return Pintar(l, x, y, n, kAmarillo);
        case ESimbolo::Projimo:  // strength passed from one to another
            m.Disco(8, 16, 4);
            m.Disco(24, 16, 4);
            // The arrow spans exactly the space between the discs, from 8 + 4 = 12 to 24 - 4 = 20.
            Flecha(n, {12, 16}, {20, 16}, 2, 5);
            Pintar(l, x, y, m, kBlanco);
            return Pintar(l, x, y, n, kAzul);
        case ESimbolo::Robar:  // strength drawn out of another
            m.Disco(22, 16, 6);
            Flecha(n, {18, 16}, {4, 16}, 2.5f, 6);
            Pintar(l, x, y, m, kAzul);
            return Pintar(l, x, y, n, kRojo);
        case ESimbolo::Niebla:  // banks of fog
            m.Linea(5, 10, 22, 10, 3);
            m.Linea(9, 16, 27, 16, 3);
            m.Linea(5, 22, 22, 22, 3);
            return Pintar(l, x, y, m, kPiedra);
        case ESimbolo::Bosque:  // a fir tree
            m.Poligono({{16, 4}, {26, 22}, {6, 22}});
            n.Rect(14, 22, 4, 6);
            // Here the order is reversed: the trunk goes first, so that the crown's lower outline
            // lies over its top.
            Pintar(l, x, y, n, kMadera);
            return Pintar(l, x, y, m, kVerde);
        case ESimbolo::Almas:  // a rising soul
            m.Disco(16, 20, 6);
            m.Poligono({{11, 18}, {21, 18}, {16, 4}});
            return Pintar(l, x, y, m, kBlanco);
        case ESimbolo::Botiquin:  // a kit with its cross
            m.Rect(6, 9, 20, 16);
            n.Rect(14, 11, 4, 12);
            n.Rect(10, 15, 12, 4);
            Pintar(l, x, y, m, kMadera);
            return Pintar(l, x, y, n, kBlanco);
        case ESimbolo::Espejismo:  // a man and his pale double
            m.Disco(11, 11, 3.5f);
            m.Rect(8, 15, 6, 11);
            n.Disco(21, 11, 3.5f);
            n.Rect(18, 15, 6, 11);
            Pintar(l, x, y, m, kRojo);
            return Pintar(l, x, y, n, kAzul);
        case ESimbolo::Veneno:  // a drop
            m.Disco(16, 20, 7);
            m.Poligono({{10, 17}, {22, 17}, {16, 4}});
            return Pintar(l, x, y, m, kVerde);
        case ESimbolo::Metralla:  // a fan of stones
            // The first point names its type to give the list its element type, which the bare
            // pairs after it could not do alone.
            for (const TPunto p : {TPunto{7, 20}, {12, 11}, {20, 9}, {25, 17}, {16, 19}}) {
                m.Disco(p.x, p.y, 3);
            }
            return Pintar(l, x, y, m, kPiedra);
        case ESimbolo::Parto:  // an arrow shot back over the shoulder
            // From 90 to 270 degrees the arc takes the left half of the ring, so the bow bulges
            // the way the arrow points.
            m.Anillo(20, 16, 8, 2, 90, 270);
            Flecha(n, {26, 16}, {4, 16}, 2, 5);
            Pintar(l, x, y, m, kMadera);
            return Pintar(l, x, y, n, kHierro);
        case ESimbolo::Arenga:  // a horn sounding
            m.Poligono({{5, 13}, {15, 9}, {15, 23}, {5, 19}});
            n.Linea(19, 10, 26, 6, 2);
            n.Linea(19, 16, 27, 16, 2);
            n.Linea(19, 22, 26, 26, 2);
            Pintar(l, x, y, m, kOro);
            return Pintar(l, x, y, n, kAmarillo);
        case ESimbolo::Veterania:
            // The level is used as it is, so level 0 shows no chevron, unlike the ranks in
            // SimboloHabilidad, which add one.
            return Galones(l, x, y, nivel, kBlanco);
        case ESimbolo::Cabeza:  // a helmeted head struck
            m.Disco(14, 17, 8);
            Flecha(n, {27, 5}, {17, 15}, 2, 5);
            Pintar(l, x, y, m, kHierro);
            return Pintar(l, x, y, n, kRojo);
        default:
            return;
    }
}

inline void SimboloHabilidad(muestra::TLienzo* l, int32_t x, int32_t y, ESimbolo simbolo,
                             int32_t nivel) {
    CMascara m, n;
    switch (simbolo) {
        case ESimbolo::Pilum:
            m.Linea(6, 26, 20, 12, 2.5f);
            // The head's base sits a little behind the shaft's end, so that the two overlap and
            // leave no gap.
            Punta(n, {19, 13}, {27, 5}, 3.5f);
            Pintar(l, x, y, m, kMadera);
            return Pintar(l, x, y, n, kHierro);
        case ESimbolo::Fuego:
            m.Poligono({{16, 3}, {23, 13}, {25, 21}, {21, 27}, {11, 27}, {7, 21}, {9, 13},
                        {13, 16}});
            n.Poligono({{16, 13}, {20, 20}, {19, 26}, {13, 26}, {12, 20}});
            Pintar(l, x, y, m, kNaranja);
            return Pintar(l, x, y, n, kAmarillo);
        case ESimbolo::DisparoRapido:  // two arrows in flight
            m.Linea(4, 22, 17, 9, 2);
            m.Linea(11, 28, 23, 16, 2);
            Punta(n, {16, 10}, {22, 4}, 3.5f);
            Punta(n, {22, 17}, {28, 11}, 3.5f);
            Pintar(l, x, y, m, kMadera);
            return Pintar(l, x, y, n, kHierro);
        case ESimbolo::Frenesi:  // a bolt
            m.Poligono({{19, 3}, {8, 18}, {15, 18}, {12, 29}, {24, 13}, {17, 13}, {22, 3}});
            return Pintar(l, x, y, m, kNaranja);
        case ESimbolo::Francisca:  // a throwing axe
            m.Linea(9, 27, 19, 9, 3);
            n.Poligono({{16, 5}, {26, 6}, {27, 16}, {21, 13}, {17, 11}});
            Pintar(l, x, y, m, kMadera);
            return Pintar(l, x, y, n, kHierro);
        case ESimbolo::Carga:  // a lowered spear at speed
            m.Linea(9, 16, 22, 16, 2.5f);
            Punta(n, {21, 16}, {29, 16}, 4);
            m.Linea(3, 9, 12, 9, 2);
            m.Linea(3, 23, 12, 23, 2);
            Pintar(l, x, y, m, kMadera);
            return Pintar(l, x, y, n, kHierro);
        case ESimbolo::RangoCenturion:
        case ESimbolo::RangoJefe:
        case ESimbolo::RangoGeneral:
            // One chevron more than the level: level 0 shows one and level 4 shows five, the most
            // that Galones can fit.
            return Galones(l, x, y, nivel + 1,
                           simbolo == ESimbolo::RangoCenturion ? kOro
                           : simbolo == ESimbolo::RangoJefe    ? kVerde
                                                               : kAzul);
        case ESimbolo::Fisico:  // a heart
            m.Disco(11.5f, 12, 5.5f);
            m.Disco(20.5f, 12, 5.5f);
            // The triangle's top is set just inside the outer edges of the two discs, which lie at
            // x = 6 and 26, so that the sides run on without a step.
            m.Poligono({{6.2f, 14}, {25.8f, 14}, {16, 26}});
            return Pintar(l, x, y, m, kRojo);
        case ESimbolo::RegresaLobo:
        case ESimbolo::Regresa:
            Regreso(m);
            return Pintar(l, x, y, m, simbolo == ESimbolo::Regresa ? kBlanco : kPiedra);
        case ESimbolo::Sorpresa:
            m.Linea(16, 6, 16, 18, 5);
            m.Disco(16, 25, 3);
            return Pintar(l, x, y, m, kAmarillo);
        case ESimbolo::Regenerar:
            ArcoFlecha(m, {16, 16}, 10, 3, 110, 400);
            n.Rect(14, 10, 4, 12);
            n.Rect(10, 14, 12, 4);
            Pintar(l, x, y, m, kVerde);
            return Pintar(l, x, y, n, kVerde);
        case ESimbolo::Cegar:
        // The braces give the two extra masks their own scope; without them the later case labels
        // would jump over their initialisation, which C++ rejects.
        case ESimbolo::Explorar: {
            CMascara pupila, tachado;
            Ojo(m, pupila);
            Pintar(l, x, y, m, kBlanco);
            Pintar(l, x, y, pupila, kPupila);
            // Both symbols share the open eye, and only Cegar goes on to strike it through.
            if (simbolo == ESimbolo::Explorar) return;
            tachado.Linea(6, 26, 26, 6, 3);
            return Pintar(l, x, y, tachado, kRojo);
        }
        case ESimbolo::Aura:  // rays about a glowing core
            m.Disco(16, 16, 5);
            for (int32_t i = 0; i < 8; i++) {
                const float a = float(i) * kPi / 4.0f;
                // Each ray runs from 8 to 12 away from the centre; its round end starts at 6.75,
                // clear of the core's radius of 5. There is one every 45 degrees.
                m.Linea(16 + 8 * std::cos(a), 16 + 8 * std::sin(a), 16 + 12 * std::cos(a),
                        16 + 12 * std::sin(a), 2.5f);
            }
            return Pintar(l, x, y, m, kAzul);
        case ESimbolo::Curar:
            m.Disco(16, 16, 11);
            // Starting on a half, the bar still covers whole pixels: the centre 13.5 is included
            // and 18.5 is not, which leaves columns 13 to 17.
            n.Rect(13.5f, 8, 5, 16);
            n.Rect(8, 13.5f, 16, 5);
            Pintar(l, x, y, m, kBlanco);
            return Pintar(l, x, y, n, kRojo);
        case ESimbolo::Halcon:  // a bird with spread wings
            m.Poligono({{3, 11}, {10, 10}, {16, 15}, {22, 10}, {29, 11}, {21, 17}, {16, 24},
                        {11, 17}});
            return Pintar(l, x, y, m, kMadera);
        case ESimbolo::Lobo:  // a wolf's head: two ears over a long snout, and its eyes
            m.Poligono({{8, 5}, {13, 11}, {19, 11}, {24, 5}, {25, 16}, {20, 21}, {16, 27},
                        {12, 21}, {7, 16}});
            n.Disco(12.5f, 15, 1.5f);
            n.Disco(19.5f, 15, 1.5f);
            Pintar(l, x, y, m, kPiedra);
            return Pintar(l, x, y, n, kContorno);
        default:
            // The switch over abilities is split between two functions, so an ability without a
            // case here is looked up in the second, which draws nothing if it has none either.
            return SimboloSacerdotesYTiradores(l, x, y, simbolo, nivel);
    }
}

inline void SimboloFormacion(muestra::TLienzo* l, int32_t x, int32_t y, ESimbolo simbolo) {
    // Cases that end in break leave their men in m for the white Pintar after the switch; those
    // with another colour paint and return themselves.
    CMascara m, n;
    switch (simbolo) {
        case ESimbolo::Cuadro:
            for (const float py : {8.5f, 13.5f, 18.5f, 23.5f}) {
                Puntos(m, {{8.5f, py}, {13.5f, py}, {18.5f, py}, {23.5f, py}});
            }
            break;
        case ESimbolo::Linea:
            Puntos(m, {{6, 16}, {11, 16}, {16, 16}, {21, 16}, {26, 16}});
            break;
        case ESimbolo::Columna:
            for (const float py : {6.0f, 11.0f, 16.0f, 21.0f, 26.0f}) {
                Puntos(m, {{13.5f, py}, {18.5f, py}});
            }
            break;
        case ESimbolo::Tortuga:  // a roof of shields
            for (const float py : {6.0f, 13.0f, 20.0f}) {
                // Squares of 6 at a step of 7 leave one empty pixel between shields, which the
                // outline fills as a dark joint.
                for (const float px : {6.0f, 13.0f, 20.0f}) m.Rect(px, py, 6, 6);
            }
            return Pintar(l, x, y, m, kRojo);
        case ESimbolo::Cunya:
            Puntos(m, {{16, 7}, {13, 12}, {19, 12}, {10, 17}, {16, 17}, {22, 17}, {7, 22},
                       {13, 22}, {19, 22}, {25, 22}});
            break;
        case ESimbolo::Dispersa:
            Puntos(m, {{7, 8}, {19, 6}, {26, 13}, {12, 14}, {21, 20}, {7, 22}, {15, 26},
                       {26, 26}});
            break;
        case ESimbolo::Tiro:  // two staggered ranks, shooting ahead
            Puntos(m, {{6, 20}, {11, 20}, {16, 20}, {21, 20}, {26, 20}, {8.5f, 26}, {13.5f, 26},
                       {18.5f, 26}, {23.5f, 26}});
            Flecha(n, {16, 14}, {16, 4}, 2, 5);
            // Painted at once because the shared call after the switch handles only m.
            Pintar(l, x, y, n, kHierro);
            break;
        case ESimbolo::Muralla:  // bricks, every other row shifted
            for (int32_t fila = 0; fila < 3; fila++) {
                // The middle row starts 4 further left, half the step of 8, and its bricks are cut
                // to the wall's limits, 5 and 27. That gives 5-8, 9-16, 17-24 and 25-27 there,
                // against 5-12, 13-20 and 21-27 in the rows above and below.
                const float desde = fila % 2 == 0 ? 5.0f : 1.0f;
                for (float px = desde; px < 27.0f; px += 8.0f) {
                    m.Rect(std::max(px, 5.0f), 7.0f + 6.0f * float(fila),
                           std::min(px + 7.0f, 27.0f) - std::max(px, 5.0f), 5);
                }
            }
            return Pintar(l, x, y, m, kPiedra);
        case ESimbolo::Defensa:  // a ring facing out
            for (int32_t i = 0; i < 8; i++) {
                const float a = float(i) * kPi / 4.0f;
                Puntos(m, {{16 + 9 * std::cos(a), 16 + 9 * std::sin(a)}});
            }
            break;
        case ESimbolo::Dotacion:  // a crew about its machine
            n.Rect(11, 11, 10, 10);
            // The machine goes under the crew, whose marks are painted after the switch.
            Pintar(l, x, y, n, kMadera);
            Puntos(m, {{6, 16}, {26, 16}, {16, 6}, {16, 26}});
            break;
        default:
            return;
    }
    Pintar(l, x, y, m, kBlanco);
}

inline void SimboloControl(muestra::TLienzo* l, int32_t x, int32_t y, ESimbolo simbolo) {
    CMascara m;
    switch (simbolo) {
        case ESimbolo::Reproducir:
            m.Poligono({{10, 7}, {24, 16}, {10, 25}});
            break;
        case ESimbolo::Pausa:
            m.Rect(9, 7, 5, 18);
            m.Rect(18, 7, 5, 18);
            break;
        case ESimbolo::Parar:
            m.Rect(8, 8, 16, 16);
            break;
        case ESimbolo::Adelante:
            // The first triangle's tip touches the second's base at x = 16, and as they share a
            // mask they are outlined as one figure.
            m.Poligono({{6, 8}, {16, 16}, {6, 24}});
            m.Poligono({{16, 8}, {26, 16}, {16, 24}});
            break;
        case ESimbolo::Lento:
            m.Rect(7, 8, 4, 16);
            m.Poligono({{13, 8}, {25, 16}, {13, 24}});
            break;
        case ESimbolo::Atras:
            // Adelante mirrored, with each x replaced by 32 - x.
            m.Poligono({{26, 8}, {16, 16}, {26, 24}});
            m.Poligono({{16, 8}, {6, 16}, {16, 24}});
            break;
        default:
            return;
    }
    Pintar(l, x, y, m, kBlanco);
}

// The symbol in the 32 x 32 cell at (x, y); nivel is a rank's level, 0 to 4.
inline void DibujarSimbolo(muestra::TLienzo* lienzo, int32_t x, int32_t y, ESimbolo simbolo,
                           int32_t nivel) {
    // The tests run in the enum's order, each with the families before it already ruled out, so
    // they cannot be rearranged. What is past Dotacion goes to the controls. Only the abilities
    // receive nivel.
    if (simbolo <= ESimbolo::SacarEspecial) return SimboloOrden(lienzo, x, y, simbolo);
    if (simbolo <= ESimbolo::Explorar) return SimboloHabilidad(lienzo, x, y, simbolo, nivel);
    if (simbolo <= ESimbolo::Dotacion) return SimboloFormacion(lienzo, x, y, simbolo);
    SimboloControl(lienzo, x, y, simbolo);
}

}  // namespace simbolos_iconos
