// Two worlds built alike from one fixture map, with structures, obstacles, wandering troops,
// projectiles and critters that draw from the game's generator, and started from one seed, step
// to the same bytes: the counters, the logic map, the path manager, the visibility maps, the
// sound emitter and the generator's seed.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "defs/DefProyectil.h"
#include "map/Obstaculo.h"
#include "orders/Aleatorio.h"
#include "tests/map/MapaAscii.h"
#include "tests/world/MundoPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/MapaVisibilidad.h"

namespace {

constexpr uint32_t kSemilla = 424242;
constexpr int kTicks = 300;

// A troop that wanders a cell at a time, lights the cell it reaches in its civilization's map
// and now and then throws a projectile that ends or comes to rest at random.
class CTropaErrante : public CTropa {
public:
    void Actualizar() override {
        TVector2D antes = DarPosicion2D();
        TVector2D despues = antes;
        despues.x += AleatorioReal(2.0f) - 1.0f;
        despues.z += AleatorioReal(2.0f) - 1.0f;
        DarMapa()->AjustarPunto(&despues);
        PonerPosicion3D(CrearVector3(despues.x, 0.0f, despues.z));
        DarMapa()->MoverTropaDeSector(DarHandle(), antes, despues);
        if (CMapaVisibilidad* vista = DarCivilizacion()->DarMapaVisibilidad()) {
            vista->PonerCelda(static_cast<int>(despues.x), static_cast<int>(despues.z),
                              static_cast<uint8_t>(1 + AleatorioEntero(5)));
        }
        if (AleatorioEntero(10) == 0) {
            Lanzar();
        }
    }

    static const TDefProyectil kFlecha;

private:
    void Lanzar() {
        auto* proyectil = new CProyectilGrabador(nullptr);
        if (proyectil->Init(DarMundo(), &kFlecha, DarHandle()) != 0) {
            delete proyectil;
            return;
        }
        const uint32_t finales[] = {PROYECTIL_TERMINADO,
                                    PROYECTIL_TERMINADO | PROYECTIL_REPOSO, 0};
        proyectil->siguienteEstado = finales[AleatorioEntero(2)];
        proyectil->PonerPosicion(DarPosicion3D());
        DarMundo()->AnyadirProyectil(proyectil);
    }
};
const TDefProyectil CTropaErrante::kFlecha{};

// A critter that loses a hit point now and then.
class CCritterDebil : public CCritter {
public:
    void Actualizar() override {
        if (AleatorioEntero(20) == 0) {
            PonerVida(DarVida() - 1);
        }
    }
};

// A world with its own journal-free services, built from the fixture.
struct TMundoDeterminista {
    TMundoDeterminista() {
        mundo.PonerEscenarioVisual(&escenario);
        EXPECT_EQ(mundo.Reiniciar(), 0);
        EXPECT_EQ(CargarMapaAscii(&mundo.DarMapa(), &mundo,
                                  {"....................",
                                   "....FFFF....~~~~....",
                                   "....FFFF....~~~~....",
                                   "....................",
                                   "......####..........",
                                   "....................",
                                   "..........FFFF......",
                                   "....................",
                                   "....................",
                                   "...................."}),
                  0);
        for (int i = 0; i < 2; i++) {
            auto* civilizacion = new CCivilizacion;
            civilizacion->PonerIndice(i);
            civilizacion->PonerNombre(i == 0 ? "Roma" : "Galia");
            civilizacion->PonerLocal(i == 0);
            EXPECT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
            for (int t = 0; t < 3; t++) {
                auto* tropa = new CTropaErrante;
                EXPECT_EQ(tropa->Init(&mundo), 0);
                TVector2D punto = CrearVector2D(2.5f + 6.0f * t, 1.5f + 6.0f * i);
                tropa->PonerPosicion3D(CrearVector3(punto.x, 0.0f, punto.z));
                mundo.DarMapa().AnyadirTropaASector(tropa->DarHandle(), punto);
                EXPECT_TRUE(civilizacion->AnyadirTropa(tropa));
            }
        }
        for (int e = 0; e < 4; e++) {
            auto* estructura = new CEstructura;
            EXPECT_EQ(estructura->Init(&mundo), 0);
            estructura->PonerPosicion3D(CrearVector3(3.0f + 4.0f * e, 0.0f, 8.0f));
            EXPECT_EQ(mundo.DarIdsEstructuras().Insertar(estructura->DarHandle(), -1), 0);
        }
        for (int o = 0; o < 3; o++) {
            auto* obstaculo = new CObstaculo;
            obstaculo->id = mundo.DarTablaObstaculos().DarSiguienteId();
            obstaculo->centro = CrearVector2D(5.0f + 5.0f * o, 5.0f);
            obstaculo->radio = 1.0f;
            EXPECT_EQ(mundo.DarTablaObstaculos().Insertar(obstaculo->id, obstaculo), 0);
            EXPECT_GT(mundo.AnyadirObstaculo(obstaculo), 0);
        }
        for (int c = 0; c < 5; c++) {
            auto* critter = new CCritterDebil;
            EXPECT_EQ(critter->Init(&mundo), 0);
            critter->PonerVida(3);
            EXPECT_TRUE(mundo.DarCritters().Anyadir(critter));
        }
        EXPECT_EQ(mundo.PrepararCaminos(), 0);
        mundo.CrearMapasVisibilidad(true, 2);
    }

    CEscenarioVisualPrueba escenario;
    CMundo mundo;
};

// Everything the comparison covers, written into one file and read back as bytes.
std::vector<uint8_t> Huella(CMundo* mundo, const std::string& ruta) {
    CArchivoFichero archivo;
    archivo.Abrir();
    archivo.PonerFichero(AbrirFichero(ruta.c_str(), FICHERO_ESCRITURA_BINARIA));
    archivo.PonerEscribiendo(true);
    CContextoSerializacion contexto;
    contexto.PonerMundo(mundo);
    int32_t contadores[] = {
        mundo->DarTicks(),
        mundo->DarTablaEntes().DarSiguienteId(),
        mundo->DarTablaEntes().DarNumVivos(),
        mundo->DarIndiceProyectiles().DarSiguienteId(),
        mundo->DarProyectilesVolando().DarNumElementos(),
        mundo->DarProyectilesReposo().DarNumElementos(),
        mundo->DarCritters().DarNumElementos(),
        mundo->DarTablaObstaculos().DarSiguienteId(),
        static_cast<int32_t>(DarSemillaAleatorio()),
    };
    int resultado = 0;
    for (int32_t& contador : contadores) {
        resultado |= archivo.SerializarEntero32(&contador);
    }
    resultado |= mundo->DarMapa().Serializar(&archivo, &contexto);
    resultado |= mundo->DarGestorCaminos().Serializar(&archivo, &contexto);
    for (int i = 0; i < mundo->DarMapasVisibilidad().DarNumElementos(); i++) {
        resultado |= mundo->DarMapasVisibilidad()[i]->Serializar(&archivo, &contexto);
    }
    resultado |= mundo->DarEmisor().Serializar(&archivo, &contexto);
    archivo.Cerrar();
    EXPECT_EQ(resultado, 0);
    std::ifstream f(ruta, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f),
                                std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Recorrer(const std::string& ruta) {
    PonerSemillaAleatorio(kSemilla);
    TMundoDeterminista fijo;
    for (int tick = 0; tick < kTicks; tick++) {
        fijo.mundo.Actualizar();
        fijo.mundo.ActualizarInterpolado(0.5f, 0.5f);
    }
    EXPECT_GT(fijo.mundo.DarIndiceProyectiles().DarSiguienteId(), 0) << "projectiles flew";
    return Huella(&fijo.mundo, ruta);
}

TEST(DeterminismoMundoTest, TwoWorldsFromOneFixtureAndSeedStepToTheSameBytes) {
    std::string ruta =
        ::testing::TempDir() + "determinismo_" + std::to_string(getpid()) + ".sav";
    std::vector<uint8_t> primera = Recorrer(ruta);
    std::vector<uint8_t> segunda = Recorrer(ruta);
    std::remove(ruta.c_str());
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(primera, segunda);
    PonerSemillaAleatorio(kSemilla + 1);
    TMundoDeterminista otro;
    for (int tick = 0; tick < kTicks; tick++) {
        otro.mundo.Actualizar();
    }
    std::vector<uint8_t> otraSemilla = Huella(&otro.mundo, ruta);
    std::remove(ruta.c_str());
    EXPECT_NE(otraSemilla, primera) << "the comparison sees what the generator drives";
}

}  // namespace
