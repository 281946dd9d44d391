// The troop toolkit's list operations and the weighted troop group, over troops of the powers
// each case needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/GrupoPonderado.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/groups/Batallon.h"
#include "movement/MovimientoTropa.h"
#include "tests/ai/TropasIAPrueba.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"

namespace {

// Adds to the world of TropasIAPrueba a way to make a troop of an exact power, and helpers that
// copy between CLista and std::vector. A test can then write its input as a braced list and
// compare a whole list, order included, in one EXPECT_EQ.
class ListasTropasTest : public TropasIAPrueba {
protected:
    // A Roman troop at (x, z) of that power, a multiple of 10: each hit point weighs 10.
    CTropa* TropaEn(float x, float z, int32_t potencia = 100) {
        CTropa* tropa = NuevaTropa(roma, x, z);
        // Only the difference is added, so the life the new troop starts with does not matter:
        // power 50 leaves it with 5 hit points. The division drops any remainder, which is why the
        // power has to be a multiple of 10.
        tropa->SumarVida(potencia / 10 - tropa->DarVida());
        return tropa;
    }
    // T is deduced from the list alone, because a braced list takes no part in deduction; that is
    // what lets callers write Llenar(&lista, {a, b}). The elements are added after whatever the
    // list already holds.
    template <class T>
    static void Llenar(CLista<T>* lista, const std::vector<T>& elementos) {
        for (const T& elemento : elementos) {
            lista->Anyadir(elemento);
        }
    }
    template <class T>
    static std::vector<T> Elementos(const CLista<T>& lista) {
        std::vector<T> elementos;
        // Follows the nodes from the head until the null link, so the vector has the list's order
        // and an empty list gives an empty vector. The elements are copies, so the result stays
        // usable if the list changes afterwards.
        for (auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
            elementos.push_back(nodo->elemento);
        }
        return elementos;
    }
    static std::vector<float> Pesos(const CLista<TTropaPeso>& pares) {
        std::vector<float> pesos;
        for (const TTropaPeso& par : Elementos(pares)) {
            pesos.push_back(par.peso);
        }
        return pesos;
    }
};

TEST_F(ListasTropasTest, SelectionByPowerTakesTheNearestTroopsThatWeigh) {
    // Troops on the x axis at the given distance from the point (0, 10), with their powers; the
    // request, and what is selected, returned and left in the source (indices of the input).
    struct Caso {
        const char* caso;
        std::vector<float> distancias;
        std::vector<int32_t> potencias;
        int32_t pedida;
        bool mover;
        // Expected output in the order of selection, nearest first, as indices into distancias and
        // potencias.
        std::vector<int> elegidas;
        int32_t devuelta;
        // Expected source after the call. It is in distance order even when nothing is taken,
        // because the selection sorts the source list itself.
        std::vector<int> quedan;
    };
    // With distances 3, 1 and 2 the sorted order is 1, 2, 0. A request of 150 takes troop 1 (sum
    // 100, still short) and troop 2 (sum 200, enough), so it returns 200, more than was asked.
    // Moving leaves only troop 0 in the source; keeping leaves all three, sorted. A request of 0
    // is already met before the first troop. When the source runs out, the return is what was
    // gathered: 40 + 50 = 90.
    const Caso casos[] = {
        {"request 0", {3, 1, 2}, {100, 100, 100}, 0, true, {}, 0, {1, 2, 0}},
        {"request 150, moved", {3, 1, 2}, {100, 100, 100}, 150, true, {1, 2}, 200, {0}},
        {"request 150, kept", {3, 1, 2}, {100, 100, 100}, 150, false, {1, 2}, 200, {1, 2, 0}},
        {"power 0 is never taken", {1, 2}, {0, 100}, 150, true, {1}, 100, {0}},
        {"the source runs out", {1, 2}, {40, 50}, 1000, true, {0, 1}, 90, {}},
    };
    for (const Caso& c : casos) {
        std::vector<int32_t> ids;
        for (size_t i = 0; i < c.distancias.size(); ++i) {
            ids.push_back(TropaEn(c.distancias[i], 10.0f, c.potencias[i])->DarHandle());
        }
        CLista<int32_t> origen;
        Llenar(&origen, ids);
        CLista<int32_t> salida;
        // A leftover that must not survive: the expected outputs do not contain it, not even for
        // the request of 0, so this call empties the output before selecting.
        salida.Anyadir(-7);
        const TVector2D punto = CrearVector2D(0.0f, 10.0f);
        EXPECT_EQ(SeleccionarTropasPorPotencia(&origen, &salida, c.pedida, &mundo, &punto, c.mover,
                                               true),
                  c.devuelta)
            << c.caso;
        std::vector<int32_t> elegidas;
        for (int i : c.elegidas) {
            elegidas.push_back(ids[i]);
        }
        std::vector<int32_t> quedan;
        for (int i : c.quedan) {
            quedan.push_back(ids[i]);
        }
        EXPECT_EQ(Elementos(salida), elegidas) << c.caso;
        EXPECT_EQ(Elementos(origen), quedan) << c.caso;
    }
}

TEST_F(ListasTropasTest, DeadIdsSortAfterTheLiveOnesAndAreNotTaken) {
    CTropa* lejos = TropaEn(9.0f, 10.0f);
    CTropa* cerca = TropaEn(2.0f, 10.0f);
    const int32_t muerto = HandleMuerto();
    CLista<int32_t> origen;
    // The dead id goes in first, so finding it last afterwards shows that the sort moved it and
    // did not merely leave it in place.
    Llenar(&origen, {muerto, lejos->DarHandle(), cerca->DarHandle()});
    CLista<int32_t> salida;
    const TVector2D punto = CrearVector2D(0.0f, 10.0f);
    // The request of 1000 is more than the two live troops have, so the walk reaches the dead id
    // and has to pass over it: 100 + 100 = 200. The troops are not moved out here, so the source
    // keeps its three ids.
    EXPECT_EQ(SeleccionarTropasPorPotencia(&origen, &salida, 1000, &mundo, &punto, false, false),
              200);
    EXPECT_EQ(Elementos(origen),
              (std::vector<int32_t>{cerca->DarHandle(), lejos->DarHandle(), muerto}));
    EXPECT_EQ(Elementos(salida), (std::vector<int32_t>{cerca->DarHandle(), lejos->DarHandle()}));
    EXPECT_EQ(PotenciaListaHandles(&origen, &mundo), 200);
}

TEST_F(ListasTropasTest, SelectionFromATroopListTestsAfterEachAddition) {
    CTropa* vacia = TropaEn(1.0f, 10.0f, 0);
    CTropa* primera = TropaEn(2.0f, 10.0f, 50);
    CTropa* segunda = TropaEn(3.0f, 10.0f, 70);
    CLista<CTropa*> origen;
    Llenar(&origen, {vacia, primera, segunda});
    struct Caso {
        int32_t pedida;
        std::vector<CTropa*> elegidas;
        int32_t devuelta;
    };
    // The sum is tested only after a troop has been added, so a request of 0 still takes the first
    // troop that weighs, unlike the selection from handles. The troop of power 0 is passed over
    // each time. A request of 50 is met by the first 50 exactly; 51 is not, so the 70 joins and
    // the result is 120.
    const Caso casos[] = {
        {0, {primera}, 50},
        {50, {primera}, 50},
        {51, {primera, segunda}, 120},
        {500, {primera, segunda}, 120},
    };
    for (const Caso& c : casos) {
        CLista<CTropa*> salida;
        EXPECT_EQ(SeleccionarTropasPorPotenciaDeLista(&origen, &salida, c.pedida), c.devuelta)
            << c.pedida;
        EXPECT_EQ(Elementos(salida), c.elegidas) << c.pedida;
    }
    EXPECT_EQ(PotenciaListaTropas(&origen), 120);

    // Sums of large types stop at the top of the 32-bit range instead of wrapping.
    CLista<CTropa*> grandes;
    // Each power alone fits in 32 bits; only the sum, 4,000,000,000, goes past 2,147,483,647.
    // Wrapped, it would come out as -294,967,296 and a huge army would look weaker than none.
    Llenar(&grandes, {TropaEn(4.0f, 10.0f, 2000000000), TropaEn(5.0f, 10.0f, 2000000000)});
    EXPECT_EQ(PotenciaListaTropas(&grandes), std::numeric_limits<int32_t>::max());
}

TEST_F(ListasTropasTest, CentresExtentsMapsAndDestinations) {
    CTropa* viva = TropaEn(8.0f, 6.0f);
    CTropa* otra = TropaEn(5.0f, 12.0f);
    const int32_t muerto = HandleMuerto();
    CLista<int32_t> vacia;
    CLista<int32_t> vivaYMuerta;
    Llenar(&vivaYMuerta, {viva->DarHandle(), muerto});
    CLista<int32_t> muertaYViva;
    Llenar(&muertaYViva, {muerto, otra->DarHandle()});

    // Dead ids pull the centre towards the origin.
    TVector2D centro = CrearVector2D(9.0f, 9.0f);
    // The sum (8, 6) is divided by the two ids in the list, not by the one that resolves, which
    // gives (4, 3).
    CentroListaHandles(&vivaYMuerta, &mundo, &centro);
    EXPECT_FLOAT_EQ(centro.x, 4.0f);
    EXPECT_FLOAT_EQ(centro.z, 3.0f);
    // The centre still holds (4, 3) from the call above, so the zeros show that an empty list
    // writes its answer instead of leaving the output alone.
    CentroListaHandles(&vacia, &mundo, &centro);
    EXPECT_EQ(centro.x, 0.0f);
    EXPECT_EQ(centro.z, 0.0f);
    CLista<CTropa*> tropas;
    Llenar(&tropas, {viva, otra});
    CentroListaTropas(&tropas, &centro);
    EXPECT_FLOAT_EQ(centro.x, 6.5f);
    EXPECT_FLOAT_EQ(centro.z, 9.0f);

    TRectangulo2D rectangulo;
    RectanguloListaHandles(&rectangulo, &vacia, &mundo);
    // With nothing to enclose, the corner stays at the largest float, so an empty result cannot be
    // mistaken for a rectangle at the origin.
    EXPECT_EQ(rectangulo.x0, 3.4028235e38f);
    EXPECT_EQ(rectangulo.z0, 3.4028235e38f);
    CLista<int32_t> todas;
    Llenar(&todas, {muerto, viva->DarHandle(), otra->DarHandle()});
    RectanguloListaHandles(&rectangulo, &todas, &mundo);
    EXPECT_FLOAT_EQ(rectangulo.x0, 5.0f);
    EXPECT_FLOAT_EQ(rectangulo.z0, 6.0f);
    // Both end cells count: x runs from 5 to 8, so the width is 8 - 5 + 1 = 4, and z from 6 to 12,
    // so the depth is 7. The dead id at the head of the list does not stretch the rectangle to the
    // origin.
    EXPECT_FLOAT_EQ(rectangulo.ancho, 4.0f);
    EXPECT_FLOAT_EQ(rectangulo.fondo, 7.0f);

    // The dead id comes first here, so the search for a map has to go on to the next id that
    // resolves.
    EXPECT_EQ(DarMapaListaHandles(&muertaYViva, &mundo), &mundo.DarMapa());
    EXPECT_EQ(DarMapaListaHandles(&vacia, &mundo), nullptr);
    // Both troops are 1.5 away in x and 3 in z, so only their order in the list decides.
    EXPECT_EQ(BuscarTropaMasCercana(&mundo, &todas, CrearVector2D(6.5f, 9.0f)), viva)
        << "the first of two troops at the same distance";
    EXPECT_EQ(BuscarTropaMasCercana(&mundo, &todas, CrearVector2D(5.0f, 11.0f)), otra);
    bool grande = false;
    EXPECT_EQ(DarRadioMaxListaHandles(&todas, &mundo, &grande),
              std::max(DarRadioTropa(viva), DarRadioTropa(otra)));
    EXPECT_FALSE(grande);
    // The offsets are 3 and 6, and the root of 9 + 36 is 6.708. The next call returns the squared
    // distance with no root taken: 3 cells give 9.
    EXPECT_FLOAT_EQ(DistanciaTropas(viva, otra), 6.7082039f);
    EXPECT_FLOAT_EQ(Distancia2PuntoTropa(CrearVector2D(8.0f, 9.0f), viva), 9.0f);
}

TEST_F(ListasTropasTest, TroopsNearTheirDestinationAreWithinFiveCells) {
    struct Caso {
        float distancia;
        bool cerca;
    };
    // The limit itself is outside: 4.9 cells count as near, exactly 5 do not.
    const Caso casos[] = {{4.9f, true}, {5.0f, false}};
    for (const Caso& c : casos) {
        CTropa* tropa = TropaEn(10.0f, 10.0f);
        ASSERT_NE(tropa->DarCerebro(), nullptr);
        // The destination differs from the troop's position only in x, so the distance between
        // them is the case's number.
        tropa->DarCerebro()->AnyadirDestino(CrearVector2D(10.0f + c.distancia, 10.0f), -1);
        CLista<int32_t> handles;
        Llenar(&handles, {HandleMuerto(), tropa->DarHandle()});
        EXPECT_EQ(TropasCercaDeDestino(&mundo, &handles), c.cerca) << c.distancia;
    }
    CLista<int32_t> vacia;
    // No troop is far from its destination in an empty list, so the answer is true. A caller that
    // needs at least one troop must check for that itself.
    EXPECT_TRUE(TropasCercaDeDestino(&mundo, &vacia));
}

TEST_F(ListasTropasTest, AGroupMovesAsItsMostRestrictedMember) {
    CTropa* a = TropaEn(5.0f, 10.0f);
    CTropa* b = TropaEn(9.0f, 10.0f);
    // The masks share 0x100, and each has one bit of its own, 0x008 and 0x040. The group's mask
    // must hold the bits of both, 0x148; keeping only the shared bits would give 0x100.
    a->DarMovimiento()->PonerMascaraTerrenos(0x108);
    b->DarMovimiento()->PonerMascaraTerrenos(0x140);
    const uint32_t casillas =
        a->DarMovimiento()->DarMascaraCasillas() | b->DarMovimiento()->DarMascaraCasillas();
    CLista<int32_t> handles;
    Llenar(&handles, {a->DarHandle(), HandleMuerto(), b->DarHandle()});
    CBatallon batallon;
    ASSERT_EQ(batallon.Init(&mundo, &cerebro, roma), 0);
    // The dead id goes into the battalion too, so the battalion's answer, like the one from
    // handles, must come from the live members alone.
    for (int32_t id : Elementos(handles)) {
        batallon.AnyadirTropa(id);
    }
    CLista<CTropa*> tropas;
    Llenar(&tropas, {a, b});
    TClaseMovimiento porHandles;
    TClaseMovimiento porBatallon;
    TClaseMovimiento porTropas;
    DarClaseMovimientoListaHandles(&handles, &mundo, &porHandles);
    DarClaseMovimientoBatallon(&batallon, &mundo, &porBatallon);
    DarClaseMovimientoListaTropas(&tropas, &porTropas);
    for (const TClaseMovimiento& clase : {porHandles, porBatallon, porTropas}) {
        EXPECT_EQ(clase.mascaraTerreno, 0x148u);
        EXPECT_EQ(clase.mascaraCasilla, casillas);
        EXPECT_EQ(clase.variante, 0);
    }
}

TEST_F(ListasTropasTest, ValuesAndClustersOfPoints) {
    CLista<TTropaPeso> valores;
    Llenar(&valores, {TTropaPeso{nullptr, 2.0f}, TTropaPeso{nullptr, 0.0f},
                      TTropaPeso{nullptr, 4.0f}});
    // The zero adds nothing and is also left out of the divisor: 6 / 2 = 3, not 6 / 3 = 2. Passing
    // false gives the plain sum.
    EXPECT_FLOAT_EQ(MediaValores(&valores, true), 3.0f);
    EXPECT_FLOAT_EQ(MediaValores(&valores, false), 6.0f);
    EXPECT_TRUE(HayValorPositivo(&valores));
    EXPECT_EQ(MediaValores(nullptr, true), 0.0f);

    CLista<TPuntoClase> conClase;
    Llenar(&conClase, {TPuntoClase{CrearVector2D(0, 0), {1, 2, 0}},
                       TPuntoClase{CrearVector2D(4, 2), {4, 8, 1}}});
    TClaseMovimiento clase;
    TVector2D centro;
    // Returns the number of points. The centre is the mean, (4 / 2, 2 / 2), while the masks are
    // joined bit by bit: 1 | 4 = 5 for cells and 2 | 8 = 10 for terrain. The variant comes out as
    // 1 although the first point has 0.
    EXPECT_EQ(CentroYClaseLista(&conClase, &clase, &centro), 2);
    EXPECT_EQ(centro.x, 2.0f);
    EXPECT_EQ(centro.z, 1.0f);
    EXPECT_EQ(clase.mascaraCasilla, 5u);
    EXPECT_EQ(clase.mascaraTerreno, 10u);
    EXPECT_EQ(clase.variante, 1);

    CLista<TVector2D> puntos;
    Llenar(&puntos, {CrearVector2D(0, 0), CrearVector2D(10, 0), CrearVector2D(3, 0),
                     CrearVector2D(1.5f, 0)});
    CGruposPuntos grupos;
    // A group grows through its members, so it can be wider than the radius. Here (3, 0) comes
    // before (1.5, 0) in the input and is 3 away from the seed, so a single pass would miss it; it
    // has to be looked at again once (1.5, 0) is in.
    AgruparPuntos(&puntos, &grupos, 2.0f);
    std::vector<std::vector<float>> xs;
    for (CLista<TVector2D>* grupo : Elementos(grupos)) {
        xs.emplace_back();
        for (const TVector2D& punto : Elementos(*grupo)) {
            xs.back().push_back(punto.x);
        }
    }
    // (3, 0) reaches the seed only through (1.5, 0), which joins first.
    EXPECT_EQ(xs, (std::vector<std::vector<float>>{{0.0f, 1.5f, 3.0f}, {10.0f}}));
    EXPECT_EQ(puntos.DarNumElementos(), 4) << "the points are copied";
    // The groups are held by pointer, so they are released here, after their points have been
    // copied into xs.
    LiberarGruposPuntos(&grupos);
    EXPECT_EQ(grupos.DarNumElementos(), 0);
}

TEST_F(ListasTropasTest, AWeightedGroupKeepsItsFiguresAndSortsByWeight) {
    CTropa* a = TropaEn(2.0f, 4.0f, 30);
    CTropa* b = TropaEn(4.0f, 8.0f, 40);
    CTropa* c = TropaEn(6.0f, 12.0f, 50);
    struct Caso {
        std::vector<float> pesos;
        float suma;
        float media;
        bool positivos;
        std::vector<float> ordenados;
    };
    // The average divides by the number of positive weights: 2 - 1 + 3 = 4 over two positives is
    // 2, so the -1 lowers the sum without counting as a member. With no positive weight the
    // average is 0 and nothing is divided by zero.
    const Caso casos[] = {
        {{2.0f, -1.0f, 3.0f}, 4.0f, 2.0f, true, {-1.0f, 2.0f, 3.0f}},
        {{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, false, {0.0f, 0.0f, 0.0f}},
    };
    for (const Caso& caso : casos) {
        CLista<TTropaPeso> pares;
        Llenar(&pares, {TTropaPeso{a, caso.pesos[0]}, TTropaPeso{b, caso.pesos[1]},
                        TTropaPeso{c, caso.pesos[2]}});
        CGrupoPonderado grupo;
        ASSERT_EQ(grupo.Init(&pares, 7, &mundo), 0);
        EXPECT_EQ(grupo.DarId(), 7);
        EXPECT_FLOAT_EQ(grupo.DarPeso(false), caso.suma);
        EXPECT_FLOAT_EQ(grupo.DarPeso(true), caso.media);
        EXPECT_EQ(grupo.HayPositivos(), caso.positivos);
        EXPECT_EQ(grupo.DarPotencia(), 120);
        // The group's centre is (4, 8), the mean of its three troops, so the point is 3 away in z
        // and the squared distance is 9.
        EXPECT_FLOAT_EQ(grupo.DistanciaCuadrada(CrearVector2D(4.0f, 5.0f)), 9.0f);
        // Asking clears the mark: a new group reports a change once and the second call returns
        // false. Code that needs the answer twice has to keep it.
        EXPECT_TRUE(grupo.HaCambiado());
        EXPECT_FALSE(grupo.HaCambiado());
        grupo.Ordenar();
        EXPECT_EQ(Pesos(grupo.DarTropas()), caso.ordenados);
        // The three stand within 7 of each other: one cluster, sorted with the group.
        ASSERT_EQ(grupo.DarReparto().DarCumulos().DarNumElementos(), 1);
        EXPECT_EQ(Pesos(*grupo.DarReparto().DarCumulos().DarCabeza()->elemento), caso.ordenados);
        EXPECT_EQ(Pesos(pares), caso.pesos) << "the caller's list is copied";
    }
}

TEST_F(ListasTropasTest, AGroupFindsItsTroopsByTypeName) {
    CTropa* soldados = TropaEn(2.0f, 4.0f);
    CTropa* centuria = NuevaTropa(roma, 3.0f, 4.0f, 4, "CENTURIA");
    CLista<TTropaPeso> pares;
    Llenar(&pares, {TTropaPeso{soldados, 1.0f}, TTropaPeso{centuria, 2.0f}});
    CGrupoPonderado grupo;
    ASSERT_EQ(grupo.Init(&pares, 1, &mundo), 0);
    // The unit type's name, compared exactly.
    EXPECT_TRUE(grupo.ContieneTipo("CENTURIA"));
    EXPECT_FALSE(grupo.ContieneTipo("centuria"));
    EXPECT_EQ(grupo.BuscarPorTipo("CENTURIA").tropa, centuria);
    EXPECT_EQ(grupo.BuscarPorTipo("CENTURIA").peso, 2.0f);
    // A type that is not in the group gives a pair with a null troop and weight 0, so callers
    // should test the troop: a weight of 0 can also belong to a real member.
    EXPECT_EQ(grupo.BuscarPorTipo("ARQUERO").tropa, nullptr);
    EXPECT_EQ(grupo.BuscarPorTipo("ARQUERO").peso, 0.0f);
    // The result points at the element inside the list's own node, not at a copy, so it is good
    // only while that node exists.
    EXPECT_EQ(BuscarPorClave(&pares, centuria), &pares.DarCola()->elemento);
    EXPECT_EQ(BuscarPorClave(&pares, nullptr), nullptr);
}

TEST_F(ListasTropasTest, ConversionsKeepTheOrderAndLeaveTheDeadOut) {
    CTropa* a = TropaEn(2.0f, 4.0f);
    CTropa* b = TropaEn(3.0f, 4.0f);
    CLista<CTropa*> tropas;
    Llenar(&tropas, {b, a});
    CLista<int32_t> handles;
    // A stale value that the conversion must replace, not add to. The same is checked below for
    // resueltas, which starts with a and would otherwise end as a, b, a.
    Llenar(&handles, {-5});
    HandlesDeListaTropas(&tropas, &handles);
    EXPECT_EQ(Elementos(handles), (std::vector<int32_t>{b->DarHandle(), a->DarHandle()}));

    handles.Anyadir(HandleMuerto());
    CLista<CTropa*> resueltas;
    resueltas.Anyadir(a);
    ResolverListaHandles(&handles, &resueltas, &mundo);
    EXPECT_EQ(Elementos(resueltas), (std::vector<CTropa*>{b, a}));
    EXPECT_TRUE(EstaEnLista(a, &resueltas));
    // The cast gives the template a troop type to deduce; a bare nullptr has none.
    EXPECT_FALSE(EstaEnLista(static_cast<CTropa*>(nullptr), &resueltas));
    EXPECT_TRUE(EstaEnLista(b->DarHandle(), &handles));

    // The controllers re-issue the rest of their routes at their next tick.
    MarcarControlTropas(&mundo, &handles);
    EXPECT_NE(a->DarControl().DarBanderasControl() & CONTROL_REEMITIR_RUTA, 0u);
    EXPECT_NE(b->DarControl().DarBanderasControl() & CONTROL_REEMITIR_RUTA, 0u);
}

// Troops entering a structure go to the first list, the rest to the second, each in order and
// after what the lists held; a missing output drops its share only.
TEST_F(ListasTropasTest, MarkedTroopsSplitFromTheOthersInOrder) {
    CTropa* a = TropaEn(2.0f, 4.0f);
    CTropa* b = TropaEn(3.0f, 4.0f);
    CTropa* c = TropaEn(4.0f, 4.0f);
    b->PonerFlags(b->DarFlags() | FLAG_TROPA_ENTRANDO);
    c->PonerFlags(c->DarFlags() | FLAG_TROPA_ENTRANDO);
    CLista<CTropa*> tropas;
    Llenar(&tropas, {c, a, b});
    CLista<CTropa*> marcadas;
    CLista<CTropa*> sinMarcar;
    // b is marked, yet it stays at the head of the unmarked list: what an output already held is
    // neither sorted nor removed, and a is added after it.
    Llenar(&sinMarcar, {b});
    SepararTropasMarcadas(&tropas, &marcadas, &sinMarcar);
    EXPECT_EQ(Elementos(marcadas), (std::vector<CTropa*>{c, b}));
    EXPECT_EQ(Elementos(sinMarcar), (std::vector<CTropa*>{b, a}));

    CLista<CTropa*> soloMarcadas;
    SepararTropasMarcadas(&tropas, &soloMarcadas, nullptr);
    EXPECT_EQ(Elementos(soloMarcadas), (std::vector<CTropa*>{c, b}));
    CLista<CTropa*> soloSinMarcar;
    SepararTropasMarcadas(&tropas, nullptr, &soloSinMarcar);
    EXPECT_EQ(Elementos(soloSinMarcar), (std::vector<CTropa*>{a}));
    // Without a source nothing is added and the outputs are not emptied, so the two troops from
    // the earlier call remain.
    SepararTropasMarcadas(nullptr, &soloMarcadas, &soloSinMarcar);
    EXPECT_EQ(soloMarcadas.DarNumElementos(), 2);
}

TEST_F(ListasTropasTest, NoListWorldOrTroopGivesTheNeutralAnswers) {
    CTropa* tropa = TropaEn(2.0f, 4.0f);
    CLista<int32_t> handles;
    Llenar(&handles, {tropa->DarHandle()});
    CLista<int32_t> soloMuertos;
    Llenar(&soloMuertos, {HandleMuerto()});
    CLista<int32_t> salida;
    const TVector2D punto = CrearVector2D(1.0f, 1.0f);

    // Two ways of having no troop to work with must give the same answers: a live id with no world
    // to look it up in, and a real world with only a dead id.
    for (CMundo* sinMundo : {static_cast<CMundo*>(nullptr), &mundo}) {
        const CLista<int32_t>* lista = sinMundo ? &soloMuertos : &handles;
        EXPECT_EQ(PotenciaListaHandles(lista, sinMundo), 0);
        EXPECT_EQ(BuscarTropaMasCercana(sinMundo, lista, punto), nullptr);
        EXPECT_EQ(DarMapaListaHandles(lista, sinMundo), nullptr);
        // -1 cannot be a real radius, so callers can tell that no troop was found from a troop of
        // radius 0.
        EXPECT_EQ(DarRadioMaxListaHandles(lista, sinMundo), -1.0f);
        EXPECT_TRUE(TropasCercaDeDestino(sinMundo, lista));
        TVector2D centro = punto;
        CentroListaHandles(lista, sinMundo, &centro);
        EXPECT_EQ(centro.x, 0.0f);
        // Starts at ones so that the zero below proves the class was reset and not just left
        // untouched.
        TClaseMovimiento clase{1, 1, 1};
        DarClaseMovimientoListaHandles(lista, sinMundo, &clase);
        EXPECT_EQ(clase.mascaraCasilla | clase.mascaraTerreno | clase.variante, 0u);
    }
    EXPECT_EQ(PotenciaListaHandles(nullptr, &mundo), 0);
    // The function is overloaded for lists of troops and lists of pairs, so a bare nullptr would
    // be ambiguous; the cast picks the version under test.
    EXPECT_EQ(PotenciaListaTropas(static_cast<const CLista<CTropa*>*>(nullptr)), 0);
    EXPECT_EQ(PotenciaListaTropas(static_cast<const CLista<TTropaPeso>*>(nullptr)), 0);
    EXPECT_EQ(SeleccionarTropasPorPotencia(nullptr, &salida, 100, &mundo, &punto, true, true), 0);
    EXPECT_EQ(SeleccionarTropasPorPotencia(&handles, nullptr, 100, &mundo, &punto, true, true), 0);
    // Moving was requested in the call above, but with no output list the source must keep its
    // troop, or the id would be lost.
    EXPECT_EQ(handles.DarNumElementos(), 1);
    EXPECT_EQ(SeleccionarTropasPorPotenciaDeLista(nullptr, nullptr, 100), 0);
    EXPECT_EQ(DistanciaTropas(tropa, nullptr), 0.0f);
    EXPECT_EQ(Distancia2Tropas(nullptr, tropa), 0.0f);
    EXPECT_EQ(Distancia2PuntoTropa(punto, nullptr), 0.0f);
    EXPECT_FALSE(EstaEnLista(tropa, static_cast<const CLista<CTropa*>*>(nullptr)));
    EXPECT_FALSE(HayValorPositivo(nullptr));
    EXPECT_FALSE(HayEntePorTipo(nullptr, "INFANTERIA_LIGERA"));
    EXPECT_EQ(BuscarEntePorTipo(nullptr, nullptr).tropa, nullptr);
    EXPECT_EQ(BuscarPorClave(nullptr, tropa), nullptr);
    EXPECT_EQ(CentroYClaseLista(nullptr, nullptr, nullptr), 0);
    TVector2D centro = punto;
    CentroListaTropas(static_cast<const CLista<CTropa*>*>(nullptr), &centro);
    EXPECT_EQ(centro.x, 0.0f);
    EXPECT_EQ(centro.z, 0.0f);

    // The pair list's class is left as it was without a list; the troop list's starts empty.
    TClaseMovimiento clase{1, 2, 1};
    DarClaseMovimientoListaTropas(static_cast<const CLista<TTropaPeso>*>(nullptr), &clase);
    EXPECT_EQ(clase.mascaraTerreno, 2u);
    DarClaseMovimientoListaTropas(static_cast<const CLista<CTropa*>*>(nullptr), &clase);
    EXPECT_EQ(clase.mascaraTerreno, 0u);
    // The calls from here on, apart from the count of groups, have no result to compare: the test
    // passes if each one returns without using the missing argument.
    DarClaseMovimientoBatallon(nullptr, &mundo, &clase);
    CGruposPuntos grupos;
    AgruparPuntos(nullptr, &grupos, 2.0f);
    EXPECT_EQ(grupos.DarNumElementos(), 0);
    AgruparPuntos(nullptr, nullptr, 2.0f);
    HandlesDeListaTropas(nullptr, &salida);
    ResolverListaHandles(&handles, nullptr, &mundo);
    MarcarControlTropas(nullptr, &handles);
    RectanguloListaHandles(nullptr, &handles, &mundo);
    OrdenarTropasPorDistancia(static_cast<CLista<CTropa*>*>(nullptr), punto);
}

}  // namespace
