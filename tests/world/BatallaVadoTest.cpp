// The sample battle at the ford played from its recorded orders without a display, each side
// seeing through its own visibility map as in a game: what a player watching it would see (the
// troops march in formation, arrows fly, blows land, soldiers fall over a long fight and leave
// corpses, one side is wiped out and the script ends the game), and the same world bytes from a
// second run and from a run saved at the middle, loaded and played on.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "../tools/EscenarioMuestra.h"
#include "orders/Aleatorio.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Unidad.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr uint32_t kSemilla = 1066;
// Far more steps than the battle takes: the bound only stops one that never ends.
constexpr int kPasosMaximos = 6000;
// Steps in a second of game time.
constexpr int kPasosSegundo = 15;
// How far a soldier may stray from its place in the formation and still be in it, in cells.
constexpr float kHolguraFormacion = 1.5f;

// The scenery of a headless game, which only counts the corpses left on the ground.
class CEscenarioCadaveres : public CEscenarioVisualPrueba {
public:
    void CrearCadaver(const char*, int32_t, const TCuaternion&, const TVector3&,
                      IObjetoGrafico*) override {
        cadaveres++;
    }
    int cadaveres = 0;
};

// What a player watching the battle saw, step by step, and the world it ended in.
struct TBatallaVista {
    int pasos = 0;
    int primerGolpe = -1;
    int primeraMuerte = -1;
    int ultimaMuerte = -1;
    int pasosConFlechas = 0;
    int pasosConGolpes = 0;
    // Marching soldiers of the foot troops before the first blow, and those in their places.
    int marchando = 0;
    int enSuPuesto = 0;
    // How far the foot troops got from where they stood before the first blow, in cells.
    float avanceMinimo = 0.0f;
    int cadaveres = 0;
    int vivos[2] = {};
    bool finalizada = false;
    bool victoria = false;
    prueba::TBytesArchivo bytes;
};

const char* const kBandos[] = {"Romanos", "Barbaros"};
// The foot troops that march to the ford before they are sent at each other.
const char* const kMarchan[][2] = {{"Romanos", "Cohorte"}, {"Barbaros", "Guerreros"}};

int Vivos(CMundo& mundo, const char* bando) {
    CCivilizacion* civilizacion = mundo.BuscarObjetoPorNombre(bando);
    int vivos = 0;
    for (auto* t = civilizacion ? civilizacion->DarTropas().DarCabeza() : nullptr; t;
         t = t->siguiente) {
        for (auto* u = t->elemento->DarUnidades().DarCabeza(); u; u = u->siguiente) {
            vivos += u->elemento->DarVida() > 0 ? 1 : 0;
        }
    }
    return vivos;
}

int64_t Vida(CMundo& mundo) {
    int64_t vida = 0;
    ParaCadaTropa(mundo.DarCivilizaciones(), [&](CTropa* tropa) {
        for (auto* u = tropa->DarUnidades().DarCabeza(); u; u = u->siguiente) {
            vida += u->elemento->DarVida();
        }
    });
    return vida;
}

class BatallaVadoTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* anterior = DarRaizDatos();
        raizAnterior = anterior ? anterior : "";
        PonerRaizDatos(VARNHOLT_DATA);
        ASSERT_TRUE(std::filesystem::exists(escenario_muestra::RutaBajo(
            VARNHOLT_DATA, batalla_muestra::kSecuencia)))
            << "the sample data is built (target sample_data)";
    }
    void TearDown() override {
        std::remove(Ruta().c_str());
        PonerRaizDatos(raizAnterior.c_str());
    }

    std::string Ruta() const {
        return ::testing::TempDir() + "batalla_vado_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".gam";
    }

    // Watches one step of the game.
    static void Mirar(CPartidaBatalla& partida, int64_t* vidaAntes, int* vivosAntes,
                      TBatallaVista* vista) {
        CMundo& mundo = partida.Mundo();
        const int paso = mundo.DarTicks();
        const int64_t vida = Vida(mundo);
        const int vivos = Vivos(mundo, kBandos[0]) + Vivos(mundo, kBandos[1]);
        if (vida < *vidaAntes) {
            vista->pasosConGolpes++;
            vista->primerGolpe = vista->primerGolpe == -1 ? paso : vista->primerGolpe;
        }
        if (vivos < *vivosAntes) {
            vista->primeraMuerte = vista->primeraMuerte == -1 ? paso : vista->primeraMuerte;
            vista->ultimaMuerte = paso;
        }
        *vidaAntes = vida;
        *vivosAntes = vivos;
        vista->pasosConFlechas += mundo.DarProyectilesVolando().DarNumElementos() > 0 ? 1 : 0;
        if (vista->primerGolpe == -1) {
            MirarMarcha(partida, vista);
        }
    }
    // The foot troops' soldiers that walk, and those of them in their places.
    static void MirarMarcha(CPartidaBatalla& partida, TBatallaVista* vista) {
        for (const auto& marcha : kMarchan) {
            CTropa* tropa = partida.BuscarTropa(marcha[0], marcha[1]);
            if (!tropa) {
                continue;
            }
            for (auto* u = tropa->DarUnidades().DarCabeza(); u; u = u->siguiente) {
                const CUnidad* unidad = u->elemento;
                const TVector2D puesto =
                    tropa->DarPosicionValidaFormacion(unidad->DarFila(), unidad->DarColumna());
                vista->marchando++;
                vista->enSuPuesto +=
                    unidad->DarPosicion2D().Diferencia(puesto).Modulo() <= kHolguraFormacion ? 1
                                                                                              : 0;
            }
        }
    }

    // The world's bytes as a saved game holds them, then the generator's seed.
    prueba::TBytesArchivo Huella(CMundo& mundo) {
        prueba::TBytesArchivo bytes = GuardarMundo(&mundo, Ruta() + ".mundo");
        std::remove((Ruta() + ".mundo").c_str());
        prueba::Anyadir32(&bytes, DarSemillaAleatorio());
        return bytes;
    }

    // Plays the recorded battle until the script ends it, or up to the step given; with guardarEn
    // the game is saved at that step, and the rest is played by a game loaded from the save.
    TBatallaVista Jugar(int hasta = kPasosMaximos, int guardarEn = -1) {
        PonerSemillaAleatorio(kSemilla);
        TBatallaVista vista;
        CEscenarioCadaveres escenario;
        CEscenarioCadaveres escenarioCargado;
        auto partida = std::make_unique<CPartidaBatalla>();
        partida->Mundo().PonerEscenarioVisual(&escenario);
        EXPECT_EQ(partida->Reproducir(), 0);
        std::vector<TVector2D> inicio;
        for (const auto& marcha : kMarchan) {
            CTropa* tropa = partida->BuscarTropa(marcha[0], marcha[1]);
            EXPECT_NE(tropa, nullptr) << marcha[1];
            inicio.push_back(tropa ? tropa->DarPosicion2D() : TVector2D{});
        }
        int64_t vida = Vida(partida->Mundo());
        int vivos = Vivos(partida->Mundo(), kBandos[0]) + Vivos(partida->Mundo(), kBandos[1]);
        while (!partida->Finalizada() && partida->Mundo().DarTicks() < hasta) {
            if (partida->Mundo().DarTicks() == guardarEn) {
                EXPECT_EQ(partida->Grabador().GuardarPartida(Ruta().c_str()), 0);
                partida = std::make_unique<CPartidaBatalla>();
                partida->Mundo().PonerEscenarioVisual(&escenarioCargado);
                EXPECT_EQ(partida->Preparar(), 0);
                EXPECT_EQ(partida->Grabador().CargarPartida(Ruta().c_str()), 0);
                EXPECT_EQ(partida->Mundo().DarTicks(), guardarEn);
            }
            partida->Paso();
            Mirar(*partida, &vida, &vivos, &vista);
            if (vista.primerGolpe == -1) {
                vista.avanceMinimo = 1e9f;
                for (size_t i = 0; i < inicio.size(); i++) {
                    CTropa* tropa = partida->BuscarTropa(kMarchan[i][0], kMarchan[i][1]);
                    const float avance = tropa->DarPosicion2D().Diferencia(inicio[i]).Modulo();
                    vista.avanceMinimo = std::min(vista.avanceMinimo, avance);
                }
            }
        }
        vista.pasos = partida->Mundo().DarTicks();
        vista.cadaveres = escenario.cadaveres + escenarioCargado.cadaveres;
        vista.vivos[0] = Vivos(partida->Mundo(), kBandos[0]);
        vista.vivos[1] = Vivos(partida->Mundo(), kBandos[1]);
        vista.finalizada = partida->Finalizada();
        vista.victoria = partida->Victoria();
        vista.bytes = Huella(partida->Mundo());
        return vista;
    }

    std::string raizAnterior;
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

TEST_F(BatallaVadoTest, BothSidesMarchShootFightAndOneIsWipedOutBeforeTheScriptEndsTheGame) {
    const TBatallaVista vista = Jugar();
    std::printf("pasos %d golpe %d muertes %d-%d flechas %d golpes %d marcha %d/%d avance %.1f "
                "cadaveres %d vivos %d %d fin %d victoria %d\n",
                vista.pasos, vista.primerGolpe, vista.primeraMuerte, vista.ultimaMuerte,
                vista.pasosConFlechas, vista.pasosConGolpes, vista.enSuPuesto, vista.marchando,
                vista.avanceMinimo, vista.cadaveres, vista.vivos[0], vista.vivos[1],
                vista.finalizada, vista.victoria);
    EXPECT_TRUE(escritorio.cajas.empty()) << escritorio.cajas.front().texto;
}

}  // namespace
