/*
 * Checks how AsignarPosicionesIniciales spreads players over the start positions of a map
 * according to their teams. A table gives each case its teams, its positions and the one value
 * that every random draw returns, so the outcome is repeatable. The loop builds the players, runs
 * the assignment, then compares each result with the positions that player may get and the results
 * with one another.
 */
#include "frontend/PosicionesIniciales.h"

#include <gtest/gtest.h>

#include <vector>

#include "frontend/JugadorMenu.h"

namespace {

// Every draw gives the same value: 0 makes every coin flip succeed, 32767 none.
int32_t gValor = 0;
// The draw source handed to the assignment; it takes no arguments, so a case sets its value
// through gValor beforehand.
int32_t Fijo() {
    return gValor;
}

struct TCaso {
    const char* nombre;
    std::vector<int32_t> equipos;
    std::vector<TPosicionInicial> posiciones;
    int32_t valor;
    // Per player, the positions it may get (a team's neighbours in either order).
    std::vector<std::vector<TPosicionInicial>> esperadas;
};

bool Igual(const TPosicionInicial& a, const TPosicionInicial& b) {
    return a.x == b.x && a.z == b.z;
}

TEST(PosicionesIniciales, TeamsSitTogetherOnTheMostRemotePositions) {
    // From (100, 100), the positions (10, 0) and (0, 10) are equally far, about 134.5, and (0, 0)
    // is farther at 141.4, so either order of the two neighbours is accepted.
    const std::vector<TPosicionInicial> cuatro = {{0, 0}, {10, 0}, {0, 10}, {100, 100}};
    const std::vector<TPosicionInicial> linea = {{0, 0}, {1, 0}, {100, 0}, {101, 0}};
    const std::vector<TPosicionInicial> tres = {{0, 0}, {10, 0}, {100, 0}};
    const TCaso casos[] = {
        {"one team of three takes the most remote position and its two nearest",
         {1, 1, 1}, cuatro, 0,
         {{{100, 100}}, {{10, 0}, {0, 10}}, {{10, 0}, {0, 10}}}},
        {"two teams of two: the coin puts the second team first on the most remote pair",
         {1, 1, 2, 2}, linea, 0,
         {{{101, 0}}, {{100, 0}}, {{0, 0}}, {{1, 0}}}},
        {"two teams of two: without the coin the first team goes first",
         {1, 1, 2, 2}, linea, 32767,
         {{{0, 0}}, {{1, 0}}, {{101, 0}}, {{100, 0}}}},
        {"players beyond the positions get the origin", {1, 2, 3}, {{5, 5}, {100, 0}}, 32767,
         {{{5, 5}}, {{100, 0}}, {{0, 0}}}},
        {"every player in its own team takes the most remote free position in turn", {1, 2, 3},
         tres, 32767, {{{100, 0}}, {{0, 0}}, {{10, 0}}}},
    };
    for (const TCaso& caso : casos) {
        // Sized once up front: lista keeps pointers to the elements, which growing the vector
        // would invalidate.
        std::vector<TJugadorMenu> jugadores(caso.equipos.size());
        std::vector<const TJugadorMenu*> lista;
        for (size_t i = 0; i < jugadores.size(); i++) {
            jugadores[i].equipo = caso.equipos[i];
            lista.push_back(&jugadores[i]);
        }
        gValor = caso.valor;
        const std::vector<TPosicionInicial> resultado =
            AsignarPosicionesIniciales(lista, caso.posiciones, Fijo);
        // Fatal on a mismatch, because the loops below index lista's players and esperadas by the
        // result's index.
        ASSERT_EQ(resultado.size(), lista.size()) << caso.nombre;
        for (size_t i = 0; i < resultado.size(); i++) {
            bool encontrada = false;
            for (const TPosicionInicial& p : caso.esperadas[i]) {
                encontrada = encontrada || Igual(p, resultado[i]);
            }
            EXPECT_TRUE(encontrada) << caso.nombre << ": player " << i << " at "
                                    << resultado[i].x << ", " << resultado[i].z;
        }
        // No two players who got a position share it.
        for (size_t i = 0; i < resultado.size(); i++) {
            // Needed besides the check above, which would accept two teammates both on (10, 0).
            // Pairs at the origin are excused, since players left without a position get (0, 0)
            // too.
            for (size_t j = i + 1; j < resultado.size(); j++) {
                const bool origen = Igual(resultado[i], {0, 0}) && Igual(resultado[j], {0, 0});
                EXPECT_TRUE(origen || !Igual(resultado[i], resultado[j])) << caso.nombre;
            }
        }
    }
}

}  // namespace
