// The village analysis' later stages on maps drawn as text: the gathering point, the raised
// ground, the tower candidates and places, and the village's regions per movement class.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ai/analysis/AnalisisPueblo.h"
#include "ai/analysis/MapaCobertura.h"
#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/GestorCaminos.h"
#include "map/PlanificadorRegiones.h"
#include "tests/ai/MapaTextoPrueba.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// The structure definitions a case lists while it lives: square ones of a kind, and the village
// whose footprint grid it draws.
class CDefinicionesPrueba {
public:
    static constexpr const char* kAldea = "ALDEA_ANALISIS";

    CDefinicionesPrueba() = default;
    ~CDefinicionesPrueba() {
        for (TDefEstructura* definicion : definiciones) {
            DarListaDefEstructuras()->QuitarNodo(DarListaDefEstructuras()->Buscar(definicion));
            LiberarDefEstructura(definicion);
        }
    }
    CDefinicionesPrueba(const CDefinicionesPrueba&) = delete;
    CDefinicionesPrueba& operator=(const CDefinicionesPrueba&) = delete;

    // Footprint corners at lado either way of the position.
    TDefEstructura* Cuadrada(const char* nombre, const char* tipo, float lado) {
        TDefEstructura* definicion = Anyadir(nombre, tipo);
        definicion->esquinasSuperficie[0] = TParFloat{-lado, lado};
        definicion->esquinasSuperficie[1] = TParFloat{-lado, -lado};
        definicion->esquinasSuperficie[2] = TParFloat{lado, -lado};
        definicion->esquinasSuperficie[3] = TParFloat{lado, lado};
        return definicion;
    }
    // A village whose footprint grid occupies the 'E' cells of the rows.
    void Aldea(std::initializer_list<const char*> filas) {
        TDefEstructura* definicion = Anyadir(kAldea, "PUEBLO");
        const int alto = static_cast<int>(filas.size());
        const int ancho = static_cast<int>(std::strlen(*filas.begin()));
        ASSERT_EQ(definicion->casillas.Init(alto, ancho), 0);
        ASSERT_EQ(definicion->terrenos.Init(alto, ancho), 0);
        int i = 0;
        for (const char* fila : filas) {
            for (int j = 0; j < ancho; j++) {
                definicion->casillas[i][j] = fila[j] == 'E';
                definicion->terrenos[i][j] = 0;
            }
            i++;
        }
    }

private:
    TDefEstructura* Anyadir(const char* nombre, const char* tipo) {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        EXPECT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, nombre);
        definicion->tipo = InternarNombre(tipo);
        definicion->vida = 100;
        DarListaDefEstructuras()->Anyadir(definicion);
        definiciones.push_back(definicion);
        return definicion;
    }

    std::vector<TDefEstructura*> definiciones;
};

using TPuntos = std::vector<std::pair<int32_t, int32_t>>;

TPuntos Puntos(const std::vector<TPuntoCasilla>& lista) {
    TPuntos puntos;
    for (const TPuntoCasilla& punto : lista) {
        puntos.emplace_back(punto.x, punto.y);
    }
    return puntos;
}

class AnalisisPuebloEntornoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(mapa.Crear(100, 100), 0); }

    void Iniciar() {
        ASSERT_EQ(analisis.Init(&mundo, &mundo.DarMapa(), &mundo.DarAlturasTerreno()), 0);
    }
    // Steps the full machine on the village until it stands at the state (at most 100 calls).
    void AvanzarHasta(CPueblo* pueblo, int32_t estado) {
        for (int i = 0; i < 100 && analisis.DarEstado() != estado; i++) {
            analisis.Avanzar(pueblo);
        }
        ASSERT_EQ(analisis.DarEstado(), estado);
    }
    void Completar(CPueblo* pueblo) {
        Iniciar();
        AvanzarHasta(pueblo, kEstadoFinAnalisisPueblo);
    }
    // A village of CDefinicionesPrueba's village definition, placed and stamped as the mission
    // load does, at heading 0.
    CPueblo* PuebloConHuella(const TVector2D& punto) {
        auto* pueblo = new CPueblo;
        if (pueblo->CEstructura::Init(CrearVector3(punto.x, 0.0f, punto.z), 0.0f,
                                      CDefinicionesPrueba::kAldea, "", &mundo, false) != 0 ||
            mundo.DarMapa().AnyadirPueblo(pueblo) <= 0) {
            ADD_FAILURE() << "no village";
            delete pueblo;
            return nullptr;
        }
        pueblo->PonerVida(100);
        return pueblo;
    }

    CDefinicionesPrueba definiciones;
    CMundo mundo;
    prueba::CMapaTexto mapa{&mundo};
    CAnalisisPueblo analisis;
};

// --- gathering point ---

TEST_F(AnalisisPuebloEntornoTest, WithNoCellReachedTheGatheringPointIsTheVillageCentre) {
    mapa.Rectangulo(40, 40, 60, 60, '#');
    CPueblo* pueblo = mapa.Pueblo(TVector2D{50.7f, 49.2f});
    Completar(pueblo);
    EXPECT_EQ(analisis.valor1, 50);
    EXPECT_EQ(analisis.valor2, 49);
}

TEST_F(AnalisisPuebloEntornoTest, TheGatheringPointLeavesOutExactlyTheCellsTheVillageStamped) {
    // A pocket of 5 x 5 cells around the village; every cell of it counts the whole pocket, so
    // the first cell left marked in column order wins. The footprint takes the first two cells
    // of the pocket's first column (rows 0 and 1 of its grid, below the village's row).
    mapa.Rectangulo(30, 30, 70, 70, '#');
    mapa.Rectangulo(48, 48, 52, 52, '.');
    definiciones.Aldea({"E....", "E....", ".....", ".....", "....."});
    CPueblo* pueblo = PuebloConHuella(TVector2D{50.5f, 50.5f});
    ASSERT_NE(mundo.DarMapa().DarCasilla(48, 48).palabra[1] & FLAG_ESTRUCTURA, 0u);
    ASSERT_NE(mundo.DarMapa().DarCasilla(48, 49).palabra[1] & FLAG_ESTRUCTURA, 0u);
    const std::vector<uint32_t> antes = mapa.Palabras();
    Completar(pueblo);
    EXPECT_EQ(analisis.valor1, 48);
    EXPECT_EQ(analisis.valor2, 50);
    EXPECT_EQ(mapa.Palabras(), antes);
}

TEST_F(AnalisisPuebloEntornoTest, AVillageInsideARingOfRockGathersInsideItWithNoLookout) {
    mapa.Anillo(50, 50, 13, 2, '#');
    Completar(mapa.Pueblo(TVector2D{50.5f, 50.5f}));
    EXPECT_LT(std::max(std::abs(analisis.valor1 - 50), std::abs(analisis.valor2 - 50)), 12);
    // No access to look out in front of.
    EXPECT_TRUE(analisis.puntos[PUNTOS_MIRADORES].empty());
}

// --- lookout points ---

TEST_F(AnalisisPuebloEntornoTest, EachLookoutStandsInFrontOfAnAccessAndSeesNewGround) {
    ASSERT_EQ(mapa.Crear(120, 120), 0);
    Completar(mapa.Pueblo(TVector2D{60.5f, 60.5f}));
    const std::vector<TPuntoCasilla>& miradores = analisis.puntos[PUNTOS_MIRADORES];
    ASSERT_GT(miradores.size(), 1u);
    // What the village and its accesses see, then each lookout in turn.
    CMapaCobertura cobertura;
    ASSERT_EQ(cobertura.Init(&mundo.DarMapa(), &mundo.DarAlturasTerreno(), TCelda{-40, -40}, 200,
                             200, 2),
              0);
    cobertura.Marcar(TCelda{60, 60}, 20);
    std::vector<TCasilla> medios;
    for (const auto& lista : analisis.ternas) {
        for (const TTernaCasillas& acceso : lista) {
            medios.push_back(TCasilla{acceso.x3, acceso.y3});
            cobertura.Marcar(TCelda{acceso.x3, acceso.y3}, 20);
        }
    }
    for (const TPuntoCasilla& mirador : miradores) {
        SCOPED_TRACE(testing::Message() << mirador.x << ", " << mirador.y);
        EXPECT_TRUE(mundo.DarMapa().EsCasillaTransitable(mirador.x, mirador.y, FLAG_NOPASABLE, 0,
                                                         true));
        // Within the spread of 15 sectors from some access' middle.
        EXPECT_TRUE(std::any_of(medios.begin(), medios.end(), [&](const TCasilla& medio) {
            return std::abs(medio.x - mirador.x) + std::abs(medio.y - mirador.y) <= 47;
        }));
        EXPECT_GT(cobertura.Marcar(TCelda{mirador.x, mirador.y}, 20), 100);
    }
}

// --- raised ground ---

TEST_F(AnalisisPuebloEntornoTest, RaisedGroundIsNearWhenReachedInsideTheWindowAndFarOtherwise) {
    // A pocket open only to the east, past the window's edge at x = 80.
    mapa.Rectangulo(70, 46, 90, 46, '#');
    mapa.Rectangulo(70, 54, 90, 54, '#');
    mapa.Rectangulo(70, 46, 70, 54, '#');
    mapa.Elevar(62, 50, 1.5f);
    mapa.Elevar(74, 50, 1.5f);
    // A full unit up is not raised, nor is a raised cell off the scan's steps.
    mapa.Elevar(62, 44, 1.0f);
    mapa.Elevar(61, 56, 1.5f);
    Completar(mapa.Pueblo(TVector2D{50.5f, 50.5f}));
    EXPECT_EQ(Puntos(analisis.puntos[PUNTOS_ALTURAS_CERCANAS]), (TPuntos{{62, 50}}));
    EXPECT_EQ(Puntos(analisis.puntos[PUNTOS_ALTURAS_LEJANAS]), (TPuntos{{74, 50}}));
}

// --- tower candidates and places ---

TEST_F(AnalisisPuebloEntornoTest, AWideAccessGetsTwoTowerCandidatesANarrowOneOne) {
    using TNodos = std::vector<std::pair<float, float>>;
    struct Caso {
        const char* nombre;
        TVector2D pueblo;
        TTernaCasillas acceso;
        TNodos nodos;
    };
    const Caso casos[] = {
        {"ends 30 degrees apart", {50.5f, 50.5f}, {69, 45, 69, 55, 69, 50, 3}, {{69.0f, 50.0f}}},
        {"ends 65 degrees apart",
         {50.5f, 50.5f},
         {67, 40, 67, 61, 69, 50, 3},
         {{68.0f, 45.0f}, {68.0f, 55.5f}}},
        {"ends on the village", {30.0f, 70.0f}, {30, 70, 30, 70, 40, 70, 3}, {{40.0f, 70.0f}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CPueblo* pueblo = mapa.Pueblo(caso.pueblo);
        Iniciar();
        AvanzarHasta(pueblo, 6);
        analisis.ternas[0] = {caso.acceso};
        AvanzarHasta(pueblo, 7);
        ASSERT_EQ(analisis.DarGruposTorre().size(), 1u);
        TNodos nodos;
        for (const TNodoTorre& nodo : analisis.DarGruposTorre()[0]) {
            nodos.emplace_back(nodo.punto.x, nodo.punto.z);
        }
        EXPECT_EQ(nodos, caso.nodos);
    }
}

TEST_F(AnalisisPuebloEntornoTest, TowersArePlacedOnlyWithATowerAndAGarrisonDefinition) {
    mundo.DarMapa().MarcarConstruibles();
    struct Caso {
        const char* nombre;
        bool torre;
        bool guarnicion;
        TPuntos torres;
    };
    // The candidate's path runs straight along row 50 from the village; a tower fits at once
    // 8 cells back from its end, the centre of cell 70.
    const Caso casos[] = {
        {"neither", false, false, {}},
        {"no garrison", true, false, {}},
        {"no tower", false, true, {}},
        {"both", true, true, {{62, 50}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CDefinicionesPrueba locales;
        if (caso.torre) {
            locales.Cuadrada("TORRE_PEQUENYA", "TORRE_DEFENSA", 0.5f);
            locales.Cuadrada("TORRE_GRANDE", "TORRE_DEFENSA", 1.0f);
        }
        if (caso.guarnicion) {
            locales.Cuadrada("FUERTE", "GUARNICION", 1.0f);
        }
        CPueblo* pueblo = mapa.Pueblo(TVector2D{50.5f, 50.5f});
        Iniciar();
        AvanzarHasta(pueblo, 6);
        analisis.ternas[0] = {{69, 49, 69, 51, 70, 50, 3}};
        AvanzarHasta(pueblo, kEstadoFinAnalisisPueblo);
        EXPECT_EQ(Puntos(analisis.puntos[PUNTOS_TORRES]), caso.torres);
    }
}

TEST_F(AnalisisPuebloEntornoTest, TheLargestTowerIsTriedAndARefusedPointOffersItsNeighbours) {
    mundo.DarMapa().MarcarConstruibles();
    // Below the midpoint of the bottom side of the larger tower's ring at (62.5, 50.5), clear
    // of the smaller one's.
    mundo.DarMapa().DarCasilla(62, 48).palabra[0] &= ~FLAG_CONSTRUIBLE;
    definiciones.Cuadrada("TORRE_PEQUENYA", "TORRE_DEFENSA", 0.5f);
    definiciones.Cuadrada("TORRE_GRANDE", "TORRE_DEFENSA", 1.0f);
    definiciones.Cuadrada("FUERTE", "GUARNICION", 1.0f);
    CPueblo* pueblo = mapa.Pueblo(TVector2D{50.5f, 50.5f});
    Iniciar();
    AvanzarHasta(pueblo, 6);
    analisis.ternas[0] = {{69, 49, 69, 51, 70, 50, 3}};
    AvanzarHasta(pueblo, kEstadoFinAnalisisPueblo);
    // The spiral's first cell past the point itself.
    EXPECT_EQ(Puntos(analisis.puntos[PUNTOS_TORRES]), (TPuntos{{61, 51}}));
}

TEST_F(AnalisisPuebloEntornoTest, ACandidateWithoutAPathGetsNoTower) {
    mundo.DarMapa().MarcarConstruibles();
    definiciones.Cuadrada("TORRE", "TORRE_DEFENSA", 1.0f);
    definiciones.Cuadrada("FUERTE", "GUARNICION", 1.0f);
    // The second candidate stands inside a closed ring of rock.
    mapa.Anillo(80, 20, 3, 1, '#');
    CPueblo* pueblo = mapa.Pueblo(TVector2D{50.5f, 50.5f});
    Iniciar();
    AvanzarHasta(pueblo, 6);
    analisis.ternas[0] = {{69, 49, 69, 51, 70, 50, 3}, {79, 19, 81, 21, 80, 20, 3}};
    AvanzarHasta(pueblo, 7);
    analisis.Avanzar(pueblo);
    ASSERT_EQ(analisis.DarGruposTorre().size(), 2u);
    EXPECT_TRUE(analisis.DarGruposTorre()[0][0].alcanzable);
    EXPECT_FALSE(analisis.DarGruposTorre()[1][0].alcanzable);
    AvanzarHasta(pueblo, kEstadoFinAnalisisPueblo);
    EXPECT_EQ(Puntos(analisis.puntos[PUNTOS_TORRES]), (TPuntos{{62, 50}}));
}

// --- village regions ---

class RegionesPuebloTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mapa.Crear(30, 30), 0);
        // A block of rock in the leaf of cells 15 to 29 on both axes: 15 cells of 225. The leaf
        // of x 0 to 14, y 15 to 29 is shore, which some classes cannot enter.
        mapa.Rectangulo(25, 25, 29, 27, '#');
        mapa.Rectangulo(0, 15, 14, 29, 'o');
        ASSERT_EQ(mundo.DarGestorCaminos().Init(&mundo.DarMapa()), 0);
    }

    // The village's area on the partial machine's last state, then that state.
    void Regiones(const std::vector<TPuntoCasilla>& area) {
        ASSERT_EQ(analisis.Init(&mundo, &mundo.DarMapa(), &mundo.DarAlturasTerreno()), 0);
        for (int i = 0; i < 100 && analisis.DarEstado() != 9; i++) {
            analisis.AvanzarParcial(TVector2D{7.5f, 7.5f});
        }
        ASSERT_EQ(analisis.DarEstado(), 9);
        analisis.puntos[PUNTOS_AREA_PUEBLO] = area;
        analisis.AvanzarParcial(TVector2D{7.5f, 7.5f});
        ASSERT_EQ(analisis.DarEstado(), kEstadoFinAnalisisPueblo);
    }

    static std::vector<TPuntoCasilla> Rectangulo(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        std::vector<TPuntoCasilla> celdas;
        for (int32_t x = x0; x <= x1; x++) {
            for (int32_t y = y0; y <= y1; y++) {
                celdas.push_back(TPuntoCasilla{x, y});
            }
        }
        return celdas;
    }

    CMundo mundo;
    prueba::CMapaTexto mapa{&mundo};
    CAnalisisPueblo analisis;
};

TEST_F(RegionesPuebloTest, ARegionJoinsOnceWhenAQuarterOfItIsBlockedBuiltOnOrInTheArea) {
    // 60 of 225 cells of the first leaf; 45 of the second; 45 and the 15 rocks of the fourth;
    // 60 of the shore leaf, which is no region for a class that shore blocks.
    std::vector<TPuntoCasilla> area = Rectangulo(0, 0, 14, 3);
    for (const auto& trozo :
         {Rectangulo(15, 0, 29, 2), Rectangulo(15, 15, 29, 17), Rectangulo(0, 15, 14, 18)}) {
        area.insert(area.end(), trozo.begin(), trozo.end());
    }
    const std::vector<uint32_t> antes = mapa.Palabras();
    // Twice, so that the second run meets the marks the first left on the regions.
    for (int vez = 0; vez < 2; vez++) {
        SCOPED_TRACE(vez);
        Regiones(area);
        CIteradorLista<CPlanificadorRegiones*> it;
        mundo.DarGestorCaminos().IniciarRecorrido(&it);
        ASSERT_EQ(analisis.regiones.size(), static_cast<size_t>(kNumPlanificadores));
        for (const TRegionesClase& entrada : analisis.regiones) {
            ASSERT_FALSE(it.Terminado());
            const CPlanificadorRegiones* planificador = it.DarElemento();
            EXPECT_EQ(entrada.clase.mascaraTerreno, planificador->DarClase().mascaraTerreno);
            EXPECT_EQ(entrada.clase.variante, planificador->DarClase().variante);
            std::vector<TNodoRegion*> esperadas{planificador->DarRegion(0, 0),
                                                planificador->DarRegion(20, 20)};
            if ((planificador->DarClase().mascaraTerreno & (1u << ORILLA)) == 0) {
                esperadas.push_back(planificador->DarRegion(0, 20));
            }
            EXPECT_EQ(entrada.regiones, esperadas);
            it.Siguiente();
        }
        EXPECT_EQ(mapa.Palabras(), antes);
    }
}

TEST_F(RegionesPuebloTest, AreaCellsOffTheMapAsALoadedAnalysisMayHoldAreLeftAlone) {
    std::vector<TPuntoCasilla> area = Rectangulo(0, 0, 14, 3);
    area.insert(area.end(), {{-1, 5}, {5, 30}, {30, 5}, {INT32_MIN, INT32_MAX}});
    const std::vector<uint32_t> antes = mapa.Palabras();
    Regiones(area);
    ASSERT_FALSE(analisis.regiones.empty());
    CPlanificadorRegiones* primero = mundo.DarGestorCaminos().BuscarPlanificadorClase(
        analisis.regiones[0].clase);
    ASSERT_NE(primero, nullptr);
    EXPECT_EQ(analisis.regiones[0].regiones, (std::vector<TNodoRegion*>{primero->DarRegion(0, 0)}));
    EXPECT_EQ(mapa.Palabras(), antes);
}

}  // namespace
