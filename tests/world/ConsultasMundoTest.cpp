// The world's troop queries: lists of a civilization or a zone, conversions between troops, ids
// and pairs, grouping by nearness and by the compact rule, ordering groups by distance, saving
// pairs and points, and a troop's strength.
#include <filesystem>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "tests/base/PasoArchivo.h"
#include "tests/combat/MundoComportamientos.h"
#include "world/ConsultasMundo.h"
#include "world/ListaZonas.h"
#include "world/Zona.h"

namespace {

// Checks the world's troop queries on small worlds of a few troops standing on one line, so a
// distance between two troops is just the difference of their x. Each test makes troops through
// the fixture, fills the engine's linked lists with them, runs a query and copies the result into
// vectors to compare content and order at once. Lists of groups own their inner lists and are
// released after the comparison. The later tests cover the saved form of a pair and a point, and
// the strength figures of a troop, down to null and empty ones.
class ConsultasMundoTest : public MundoComportamientos {
protected:
    // Roma's troops at (x, 10) for each x.
    std::vector<CTropa*> Tropas(std::initializer_list<float> xs) {
        std::vector<CTropa*> tropas;
        for (float x : xs) {
            tropas.push_back(Tropa(roma, x));
        }
        return tropas;
    }
    static void Llenar(CListaTropas* lista, const std::vector<CTropa*>& tropas) {
        for (CTropa* tropa : tropas) {
            lista->Anyadir(tropa);
        }
    }
    // Copies the list from head to tail, so one comparison checks the elements, their number and
    // their order.
    template <class T>
    static std::vector<T> Elementos(const CLista<T>& lista) {
        std::vector<T> elementos;
        for (const auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
            elementos.push_back(nodo->elemento);
        }
        return elementos;
    }
    // Copies every inner list too, so it has to run before the groups are released; the copy stays
    // usable afterwards.
    template <class T>
    static std::vector<std::vector<T>> Grupos(const CLista<CLista<T>*>& grupos) {
        std::vector<std::vector<T>> salida;
        for (const auto* nodo = grupos.DarCabeza(); nodo; nodo = nodo->siguiente) {
            salida.push_back(Elementos(*nodo->elemento));
        }
        return salida;
    }
    // Reads the handle through each pointer, so none of the troops may be null.
    static std::vector<int32_t> Ids(const std::vector<CTropa*>& tropas) {
        std::vector<int32_t> ids;
        for (const CTropa* tropa : tropas) {
            ids.push_back(tropa->DarHandle());
        }
        return ids;
    }
};

TEST_F(ConsultasMundoTest, TroopsGroupByNearnessOrByTheCompactRule) {
    using TGrupos = std::vector<std::vector<int>>;
    using FAgrupar = void (*)(CListaTropas*, CGruposTropas*, float);
    // The troops' x on one line, the rule and the radius, and the groups as indices of the input.
    struct Caso {
        const char* caso;
        std::vector<float> xs;
        FAgrupar agrupar;
        // A negative radius asks for the default, which the cases below pin at 7.
        float radio;
        TGrupos grupos;
    };
    // Nearness chains: 5 and 15 are 10 apart but share a group because 10 is within reach of both.
    // The limit itself is outside: 5 and 12 stay apart, 5 and 11.99 join. In {5, 20, 11} the last
    // troop is 6 from the first and 9 from the second, so it joins the first group, and groups
    // keep the order of their first member. The compact radius is no plain distance between two
    // troops: 4 still joins 5 and 10, but refuses 15, which 7 accepts.
    const Caso casos[] = {
        {"a chain 5 apart, default radius", {5, 10, 15}, AgruparTropasCercanas, -1.0f, {{0, 1, 2}}},
        {"a chain 5 apart, compact radius 7", {5, 10, 15}, AgruparTropasCompactas, 7.0f,
         {{0, 1, 2}}},
        {"a chain 5 apart, compact radius 4", {5, 10, 15}, AgruparTropasCompactas, 4.0f,
         {{0, 1}, {2}}},
        {"exactly 7 apart", {5, 12}, AgruparTropasCercanas, -1.0f, {{0}, {1}}},
        {"just under 7 apart", {5, 11.99f}, AgruparTropasCercanas, -1.0f, {{0, 1}}},
        {"joined through a later member", {5, 20, 11}, AgruparTropasCercanas, -1.0f,
         {{0, 2}, {1}}},
        {"the middle one joins the first", {25, 5, 19}, AgruparTropasCercanas, -1.0f,
         {{0, 2}, {1}}},
        {"nothing", {}, AgruparTropasCercanas, -1.0f, {}},
    };
    for (const Caso& c : casos) {
        std::vector<CTropa*> tropas;
        for (float x : c.xs) {
            tropas.push_back(Tropa(roma, x));
        }
        CListaTropas entrada;
        Llenar(&entrada, tropas);
        CGruposTropas salida;
        c.agrupar(&entrada, &salida, c.radio);
        EXPECT_EQ(entrada.DarNumElementos(), 0) << c.caso << ": the input is consumed";
        // The expected groups are built from the indices here because the troop pointers exist
        // only once the case has made its troops.
        std::vector<std::vector<CTropa*>> esperados;
        for (const auto& grupo : c.grupos) {
            esperados.emplace_back();
            for (int i : grupo) {
                esperados.back().push_back(tropas[i]);
            }
        }
        EXPECT_EQ(Grupos(salida), esperados) << c.caso;
        LiberarListaDeListas(&salida);
        // Each case makes its own troops, so they are destroyed before the next one adds others to
        // the same world.
        for (CTropa* tropa : tropas) {
            mundo.DestruirTropa(tropa);
        }
    }
}

TEST_F(ConsultasMundoTest, GroupingFreesTheGroupsTheOutputHeld) {
    const std::vector<CTropa*> tropas = Tropas({5, 30});
    CGruposTropas salida;
    for (int vez = 0; vez < 2; vez++) {
        // The input list is filled anew each round because grouping empties it, while the output
        // list is deliberately kept from one round to the next.
        CListaTropas entrada;
        Llenar(&entrada, tropas);
        AgruparTropasCercanas(&entrada, &salida, -1.0f);
        // Troops 25 apart make two groups. The second round must give two again; four would mean
        // the first round's groups were still in the list.
        EXPECT_EQ(salida.DarNumElementos(), 2) << vez;
    }
    LiberarListaDeListas(&salida);
    EXPECT_EQ(salida.DarNumElementos(), 0);
}

TEST_F(ConsultasMundoTest, PairsAndIdsGroupLikeTroops) {
    const std::vector<CTropa*> tropas = Tropas({5, 10, 25});
    CListaParesTropa pares;
    for (size_t i = 0; i < tropas.size(); i++) {
        // The values 0, 10 and 20 follow the index, so a value that got separated from its troop
        // would show.
        pares.Anyadir(TParTropa{tropas[i], static_cast<int32_t>(i) * 10});
    }
    CGruposPares grupos;
    // Takes no radius: 5 and 10 join, while 25 is 15 away from the nearest and stays alone.
    AgruparParesCercanos(&pares, &grupos);
    ASSERT_EQ(grupos.DarNumElementos(), 2);
    const std::vector<TParTropa> primero = Elementos(*grupos.DarCabeza()->elemento);
    ASSERT_EQ(primero.size(), 2u);
    EXPECT_EQ(primero[1].tropa, tropas[1]);
    EXPECT_EQ(primero[1].valor, 10);
    LiberarListaDeListasPares(&grupos);

    CListaHandles ids;
    // The id -7 belongs to no troop and is dropped. The troop at 25 comes first in the input, so
    // its group comes first in the output, although the other group is larger.
    for (int32_t id : {tropas[2]->DarHandle(), -7, tropas[0]->DarHandle(), tropas[1]->DarHandle()}) {
        ids.Anyadir(id);
    }
    CGruposHandles porIds;
    AgruparHandles(&ids, &porIds, &mundo);
    EXPECT_EQ(Grupos(porIds), (std::vector<std::vector<int32_t>>{
                                  {tropas[2]->DarHandle()},
                                  {tropas[0]->DarHandle(), tropas[1]->DarHandle()}}));
    LiberarListaDeListasHandles(&porIds);
}

TEST_F(ConsultasMundoTest, GroupsSortByTheRoundedDistanceOfTheirFirstTroopKeepingTiesInOrder) {
    // Squared distances to (0, 10): 400, 100.2 (rounded 100), 100, 25.
    const std::vector<CTropa*> tropas = Tropas({20, 10.01f, -10, 5});
    CGruposTropas grupos;
    for (CTropa* tropa : tropas) {
        // Allocated with new because the list of groups takes ownership and LiberarListaDeListas
        // releases them.
        auto* grupo = new CListaTropas;
        grupo->Anyadir(tropa);
        grupos.Anyadir(grupo);
    }
    OrdenarGruposPorDistancia(&grupos, CrearVector2D(0.0f, 10.0f));
    // Troops 1 and 2 tie at 100 after rounding and keep their input order. Compared unrounded, 100
    // would go before 100.2 and the two would swap.
    const std::vector<std::vector<CTropa*>> esperados = {
        {tropas[3]}, {tropas[1]}, {tropas[2]}, {tropas[0]}};
    EXPECT_EQ(Grupos(grupos), esperados);
    LiberarListaDeListas(&grupos);
    // Sorting a list without groups must leave it empty.
    OrdenarGruposPorDistancia(&grupos, CrearVector2D(0.0f, 0.0f));
    EXPECT_EQ(grupos.DarNumElementos(), 0);
}

TEST_F(ConsultasMundoTest, IdsTurnIntoLiveTroopsOnly) {
    const std::vector<CTropa*> tropas = Tropas({5, 10});
    // A soldier's handle is a real id in the world but not a troop's, so the conversion has to
    // check the kind of object and not just that it exists.
    const int32_t soldado = Soldado(tropas[0])->DarHandle();
    // The handle is read before the troop is destroyed, since the pointer must not be used after
    // that.
    const int32_t destruida = tropas[1]->DarHandle();
    mundo.DestruirTropa(tropas[1]);
    CListaHandles ids;
    for (int32_t id : {destruida, soldado, tropas[0]->DarHandle(), -1}) {
        ids.Anyadir(id);
    }
    CListaTropas salida;
    // The null entry is a marker: it survives a call that adds to the output and disappears in one
    // that empties it first.
    salida.Anyadir(nullptr);
    HandlesATropas(&ids, &salida, &mundo, false);
    EXPECT_EQ(Elementos(salida), (std::vector<CTropa*>{nullptr, tropas[0]})) << "kept, then added";
    // The same ids serve again, so this conversion, unlike grouping, leaves its input as it was.
    HandlesATropas(&ids, &salida, &mundo, true);
    EXPECT_EQ(Elementos(salida), std::vector<CTropa*>{tropas[0]});

    CListaParesHandle pares;
    pares.Anyadir(TParEnteros{soldado, 1});
    pares.Anyadir(TParEnteros{tropas[0]->DarHandle(), 2});
    CListaParesTropa paresTropa;
    // The soldier's pair is dropped whole, and the troop's keeps its own value, 2.
    ParesATropas(&pares, &paresTropa, &mundo, true);
    ASSERT_EQ(paresTropa.DarNumElementos(), 1);
    EXPECT_EQ(paresTropa.DarCabeza()->elemento.tropa, tropas[0]);
    EXPECT_EQ(paresTropa.DarCabeza()->elemento.valor, 2);
}

TEST_F(ConsultasMundoTest, TroopsAndPairsTurnIntoIdsWithMinusOneForNone) {
    const std::vector<CTropa*> tropas = Tropas({5});
    CListaTropas lista;
    Llenar(&lista, {tropas[0], nullptr});
    CListaHandles ids;
    // A leftover id that must be gone after the call: this direction empties the output without
    // being asked.
    ids.Anyadir(99);
    HandlesDeTropas(&lista, &ids);
    EXPECT_EQ(Elementos(ids), (std::vector<int32_t>{tropas[0]->DarHandle(), -1}));

    CListaParesTropa pares;
    pares.Anyadir(TParTropa{nullptr, 4});
    pares.Anyadir(TParTropa{tropas[0], 5});
    CListaParesHandle paresIds;
    HandlesDePares(&pares, &paresIds);
    ASSERT_EQ(paresIds.DarNumElementos(), 2);
    EXPECT_EQ(paresIds.DarCabeza()->elemento.a, -1);
    EXPECT_EQ(paresIds.DarCabeza()->elemento.b, 4);
    EXPECT_EQ(paresIds.DarCola()->elemento.a, tropas[0]->DarHandle());
    // Writes over the two ids from before. A null troop gives -1 instead of being skipped, so the
    // ids stay in step with the pairs.
    HandlesDeParesSinValor(&pares, &ids);
    EXPECT_EQ(Elementos(ids), (std::vector<int32_t>{-1, tropas[0]->DarHandle()}));
}

TEST_F(ConsultasMundoTest, ACivilizationsTroopsAndTheHostileTroopsOfAZone) {
    const std::vector<CTropa*> romanas = Tropas({5, 10, 20});
    // The flag takes the troop at 10 out of the civilization's list when the last argument is
    // true, but not out of the zone query or the grouping below.
    romanas[1]->PonerFlags(romanas[1]->DarFlags() | FLAG_TROPA_FUERA_DE_ZONAS);
    CTropa* gala = Tropa(galia, 6.0f);
    Tropa(galia, 25.0f);
    Tropa(etruria, 7.0f);
    CCivilizacion* neutral = Civilizacion("Naturaleza", 5);
    neutral->PonerNeutral(true);
    Tropa(neutral, 8.0f);

    CListaHandles ids;
    HandlesTropasDeCivilizacion(&ids, roma, false);
    EXPECT_EQ(Elementos(ids), Ids(romanas));
    HandlesTropasDeCivilizacion(&ids, roma, true);
    EXPECT_EQ(Elementos(ids), Ids({romanas[0], romanas[2]}));

    CZonaRectangulo zona;
    // Every troop stands at z 10, so x alone decides: 5, 6, 7, 8 and 10 are inside, 20 and 25
    // outside. Of those inside, only the one at 6 is hostile to Roma.
    zona.PonerEsquinas(CrearVector2D(0.0f, 0.0f), CrearVector2D(15.0f, 15.0f));
    TropasDeCivilizacionEnZona(&ids, roma, &zona);
    EXPECT_EQ(Elementos(ids), Ids({romanas[0], romanas[1]}));
    TropasHostilesEnZona(&ids, &mundo, roma, &zona);
    EXPECT_EQ(Elementos(ids), Ids({gala})) << "not the ally's, the neutral's nor Roma's own";

    CGruposTropas grupos;
    // 5 and 10 join under the default radius, while 20 is 10 away from the nearest and forms its
    // own group.
    AgruparTropasDeCivilizacion(roma, &grupos, -1.0f);
    EXPECT_EQ(Grupos(grupos), (std::vector<std::vector<CTropa*>>{
                                  {romanas[0], romanas[1]}, {romanas[2]}}));
    EXPECT_EQ(roma->DarTropas().DarNumElementos(), 3) << "a copy is consumed";
    LiberarListaDeListas(&grupos);
}

TEST_F(ConsultasMundoTest, APairOfTroopAndValueAndAPointSaveAndLoad) {
    CTropa* tropa = Tropa(roma, 5.0f);
    CContextoSerializacion contexto;
    // The file holds the troop's id, so the context needs the world to turn it back into a pointer
    // on loading.
    contexto.PonerMundo(&mundo);
    TParTropa guardado{tropa, 77};
    TParTropa leido;
    TVector2D punto = CrearVector2D(1.5f, -2.25f);
    TVector2D puntoLeido;
    // One function both writes and reads, so the pair and the point pass in the same order each
    // way; an error in the pair stops before the point.
    auto pasar = [&](TParTropa* par, TVector2D* p, bool escribir) {
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            const int resultado = SerializarParTropa(par, archivo, &contexto);
            return resultado != 0 ? resultado : SerializarPunto2D(p, archivo, &contexto);
        });
    };
    ASSERT_EQ(pasar(&guardado, &punto, true), 0);
    // 1 + 4 + 4 + 2 * 4 bytes.
    EXPECT_EQ(std::filesystem::file_size(ruta), 17u) << "presence, id, value, two floats";
    ASSERT_EQ(pasar(&leido, &puntoLeido, false), 0);
    EXPECT_EQ(leido.tropa, tropa);
    EXPECT_EQ(leido.valor, 77);
    EXPECT_EQ(puntoLeido.x, 1.5f);
    EXPECT_EQ(puntoLeido.z, -2.25f);
    EXPECT_EQ(SerializarParTropa(&guardado, nullptr, &contexto), 1);
    EXPECT_EQ(SerializarPunto2D(&punto, nullptr, &contexto), 1);
}

TEST_F(ConsultasMundoTest, StrengthOfATroopOfNoneOrNoSoldiersOrNoWholeSizeIsZero) {
    // Starting at -1 shows that the zeros are written by the call and not left over.
    int32_t vida = -1, maxima = -1;
    DarVidaYMaxima(nullptr, &vida, &maxima, false);
    EXPECT_EQ(vida, 0);
    EXPECT_EQ(maxima, 0);
    // Null outputs are accepted as well.
    DarVidaYMaxima(nullptr, nullptr, nullptr, true);
    EXPECT_EQ(DarFraccionVida(nullptr, false), 0.0f);
    EXPECT_EQ(DarUnidadesCompletas(nullptr), 0);
    EXPECT_EQ(DarFraccionUnidades(nullptr), 0.0f);

    CTropa* tropa = Tropa(roma, 5.0f);
    // The whole size is read from the shared soldier definition at each query, so changing it here
    // affects the troop already made. Its 4 soldiers out of 8 give 0.5, while the life fraction
    // stays 1 because the missing soldiers do not count in it.
    soldado->maxUnidadesTropa = 8;
    EXPECT_EQ(DarUnidadesCompletas(tropa), 8);
    EXPECT_FLOAT_EQ(DarFraccionUnidades(tropa), 0.5f);
    EXPECT_FLOAT_EQ(DarFraccionVida(tropa, false), 1.0f);
    soldado->maxUnidadesTropa = 0;
    EXPECT_EQ(DarFraccionUnidades(tropa), 0.0f) << "no whole size";
    // Put back to 8 so that the zeros below come from the lack of soldiers and not from the lack
    // of a whole size.
    soldado->maxUnidadesTropa = 8;
    CTropa* vacia = mundo.CrearTropa(roma, 0.0f, CrearVector3(9.0f, 0.0f, 9.0f), 0, "SOLDADO",
                                     "CUADRO", false);
    ASSERT_NE(vacia, nullptr);
    ASSERT_EQ(vacia->DarUnidades().DarNumElementos(), 0);
    EXPECT_EQ(DarFraccionVida(vacia, false), 0.0f) << "no soldiers";
    EXPECT_EQ(DarFraccionUnidades(vacia), 0.0f);
}

}  // namespace
