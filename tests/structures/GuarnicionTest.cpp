// The garrison: its flag hoisted and then fluttering on the logical model with or without a
// renderer and across a save, its owner by name and whom it is hostile to, its removal and its
// save.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "base/Texto.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefPueblo.h"
#include "structures/FabricaEstructuras.h"
#include "structures/Guarnicion.h"
#include "structures/Pueblo.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/structures/GuardadoEstructuraPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Tropa.h"
#include "tests/structures/EstructurasPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/IObjetoGrafico.h"

namespace {

using prueba::EstructurasPrueba;

// A flag as it was told: its animation, frame, textures and whether it shows.
class CBanderaPrueba : public IObjetoGrafico {
public:
    void PonerVisible(bool nuevo) override { visible = nuevo; }
    bool EstaVisible() const override { return visible; }
    // The rotation is dropped, so tests can check where the flag stands but not how it is turned.
    void PonerTransformacion(const TCuaternion&, const TVector3& punto) override {
        posicion = punto;
    }
    void PonerAnimacion(int indice, int frameInicio, bool nuevoBucle, float) override {
        animacion = indice;
        frame = frameInicio;
        bucle = nuevoBucle;
    }
    // Answers -1 for every name, and DarNumFrames answers 0, so the garrison cannot learn indices
    // or lengths from the drawn flag. An index that matches the logical model's must have come
    // from that model.
    int DarIndiceAnimacion(const char*) const override { return -1; }
    int DarNumFrames(int) const override { return 0; }
    void ActualizarAnimacion(uint32_t tiempo) override { frame += static_cast<int>(tiempo); }
    void PonerFrame(int nuevo) override { frame = nuevo; }
    // Slot 0 is kept as the flag's colour; variants for other slots are ignored.
    void PonerTextura(int hueco, int32_t variante) override {
        if (hueco == 0) color = variante;
    }

    // Starts shown, so a hidden flag proves that the garrison called PonerVisible(false).
    bool visible = true;
    TVector3 posicion;
    // Starts at -2 rather than -1, which DarIndiceAnimacion returns for an unknown name; a flag
    // told to play -1 can so be told from one that was told nothing.
    int animacion = -2;
    int frame = 0;
    bool bucle = false;
    int32_t color = -1;
};

// The structures' visual world, which also makes flags.
class CEscenarioBanderas : public prueba::CEscenarioEstructurasPrueba {
public:
    // Flag ids are indices into banderas and count from 0 on their own, apart from the ids of the
    // structures' memory objects: id 0 can exist in both.
    int32_t CrearObjetoGrafico(const char* carpeta, const char* modelo) override {
        carpetas.push_back(carpeta);
        nombres.push_back(modelo);
        banderas.push_back(std::make_unique<CBanderaPrueba>());
        return static_cast<int32_t>(banderas.size()) - 1;
    }
    IObjetoGrafico* DarObjetoGrafico(int32_t id) override { return Bandera(id); }
    // Records the id and keeps the flag, so its state can be read after the garrison is gone.
    void DestruirObjetoGrafico(int32_t id) override { destruidas.push_back(id); }
    CBanderaPrueba* Bandera(int32_t id) {
        return id >= 0 && id < static_cast<int32_t>(banderas.size()) ? banderas[id].get()
                                                                      : nullptr;
    }

    std::vector<std::string> carpetas;
    std::vector<std::string> nombres;
    std::vector<std::unique_ptr<CBanderaPrueba>> banderas;
    std::vector<int32_t> destruidas;
};

class GuarnicionTest : public EstructurasPrueba {
protected:
    void SetUp() override {
        // Has to come first: it resets the definitions, and anything registered earlier would be
        // lost. It also adds the civilizations that are picked up below.
        EstructurasPrueba::SetUp();
        Definicion("FUERTE", 100, 0, "", "GUARNICION");
        Definicion("ALDEA", 100);
        // Hoisting takes 4 ticks of 50.
        prueba::AnyadirModelo(kModeloBandera, {{kAnimacionIzar, 200}, {kAnimacionOndear, 120}},
                              {{"asta", 1}});
        roma = mundo.DarCivilizaciones()[0];
        galia = mundo.DarCivilizaciones()[1];
        // The two colours differ from each other and from the double's initial -1, so a flag's
        // colour tells whose it is.
        roma->PonerIndiceColor(3);
        galia->PonerIndiceColor(5);
    }
    void TearDown() override {
        EstructurasPrueba::TearDown();
        // Tests that save nothing leave no file; std::remove then just reports failure, which is
        // ignored.
        std::remove(ruta.c_str());
    }

    // A garrison at (10, 10) for the civilization (may be null), of the village (may be null).
    CGuarnicion* Guarnicion(CCivilizacion* duenyo, CEstructura* pueblo = nullptr) {
        // Each garrison lands on the same spot, so a test with two has them overlapping. The
        // village passed here is only the garrison's side of the link; tests set the village's
        // side with PonerIdEnlazada.
        auto* guarnicion = new CGuarnicion;
        EXPECT_EQ(guarnicion->Init(CrearVector3(10.5f, 0.0f, 10.5f), 0.0f, "FUERTE", "fuerte",
                                   &mundo, pueblo, duenyo),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirEstructuraPropia(guarnicion), 0);
        return guarnicion;
    }
    static void Pasos(CEstructura* estructura, int n) {
        for (int i = 0; i < n; i++) {
            estructura->Actualizar();
        }
    }
    // The flag's logical state: clock, hoisted, animation name and looping.
    static std::string Estado(const CGuarnicion* guarnicion) {
        // Packs the state into one string, so a whole run can be compared as a list. The index is
        // matched against the model's two animations; kAnimacionOndear prints as MOVER, and an
        // index that fits neither prints as a dash.
        const CAnimacionModelo& modelo = guarnicion->DarModeloBandera();
        const int32_t animacion = modelo.DarAnimacionActual();
        const char* nombre = animacion == modelo.DarIndiceAnimacion(kAnimacionIzar)     ? "IZAR"
                             : animacion == modelo.DarIndiceAnimacion(kAnimacionOndear) ? "MOVER"
                                                                                         : "-";
        return std::to_string(guarnicion->DarRelojBandera()) +
               (guarnicion->BanderaIzada() ? " izada " : " ") + nombre +
               (modelo.EnBucle() ? " bucle" : "");
    }
    int Pasar(CEstructura* estructura, bool escribir) {
        return prueba::PasarEstructura(ruta, &mundo, estructura, escribir);
    }
    // Writes the bytes over the file at ruta before loading, so whatever was saved there is
    // replaced. Null means the load failed.
    std::unique_ptr<CEstructura> CargarDe(const prueba::TBytesArchivo& bytes) {
        return prueba::CargarEstructura(ruta, &mundo, kCodigoClaseGuarnicion, bytes);
    }

    CCivilizacion* roma = nullptr;
    CCivilizacion* galia = nullptr;
    std::string ruta = prueba::RutaTemporal("guarnicion", "guardada.gam");
};

// --- the flag ---

TEST_F(GuarnicionTest, TheFlagHoistsThenFluttersWithOrWithoutARenderer) {
    // Entry n is the state after n updates of 50 each. Hoisting lasts 200, so entry 3 (150) is
    // still IZAR and entry 4 (200) is the first hoisted one: the switch comes on reaching the
    // length, not on passing it. The clock then runs on to 250 and 300 instead of restarting.
    const std::vector<std::string> esperados = {"0 IZAR",         "50 IZAR",
                                                "100 IZAR",       "150 IZAR",
                                                "200 izada MOVER bucle", "250 izada MOVER bucle",
                                                "300 izada MOVER bucle"};
    // Both passes are held to the same list, which shows that the logical flag does not depend on
    // anything being drawn.
    for (bool conEscenario : {false, true}) {
        SCOPED_TRACE(conEscenario ? "drawn" : "headless");
        CEscenarioBanderas escenario;
        mundo.PonerEscenarioVisual(conEscenario ? &escenario : nullptr);
        CGuarnicion* guarnicion = Guarnicion(roma);
        ASSERT_TRUE(guarnicion->TieneBandera());
        EXPECT_EQ(guarnicion->DarLongitudBandera(), 200);
        std::vector<std::string> estados = {Estado(guarnicion)};
        for (int i = 1; i < static_cast<int>(esperados.size()); i++) {
            Pasos(guarnicion, 1);
            estados.push_back(Estado(guarnicion));
        }
        EXPECT_EQ(estados, esperados);
        if (conEscenario) {
            // One name in the list means that one flag object served all six updates.
            ASSERT_EQ(escenario.nombres, std::vector<std::string>{kModeloBandera});
            EXPECT_EQ(escenario.carpetas[0], ".\\OBJ\\");
            const CBanderaPrueba* bandera = escenario.Bandera(0);
            EXPECT_EQ(bandera->animacion,
                      guarnicion->DarModeloBandera().DarIndiceAnimacion(kAnimacionOndear));
            EXPECT_TRUE(bandera->bucle);
            EXPECT_EQ(bandera->color, 3);
            EXPECT_EQ(bandera->posicion.x, 10.5f);
        }
        // The garrison goes while the scene is still attached, so that the destruction of flag 0
        // reaches it. The scene is detached next, because it dies at the end of this pass and the
        // world would keep a dangling pointer.
        delete guarnicion;
        mundo.PonerEscenarioVisual(nullptr);
        if (conEscenario) {
            EXPECT_EQ(escenario.destruidas, std::vector<int32_t>{0});
        }
    }
}

TEST_F(GuarnicionTest, AFlagSeenWithNoHitPointsLeftIsHidden) {
    CEscenarioBanderas escenario;
    mundo.PonerEscenarioVisual(&escenario);
    // The flag is shown to the player of this machine, so Rome is made local and given sight of
    // the cells by the garrison before it is placed.
    roma->PonerLocal(true);
    Ver(0, 9, 9, true);
    CGuarnicion* guarnicion = Guarnicion(roma);
    Pasos(guarnicion, 2);
    CBanderaPrueba* bandera = escenario.Bandera(guarnicion->DarIdBandera());
    ASSERT_NE(bandera, nullptr);
    EXPECT_TRUE(bandera->visible);
    // Two updates bring the clock to 100, yet the drawn frame is 50: the value the clock had when
    // the second update began.
    EXPECT_EQ(bandera->frame, 50) << "caught up to the clock while seen";
    // The cells stay visible, so the missing hit points alone account for the flag being hidden at
    // the next update.
    guarnicion->PonerVida(0);
    Pasos(guarnicion, 1);
    EXPECT_FALSE(bandera->visible);
    delete guarnicion;
    mundo.PonerEscenarioVisual(nullptr);
}

TEST_F(GuarnicionTest, WithoutItsModelTheGarrisonHasNoFlag) {
    // Clears out the flag's model that SetUp registered. The garrison's own definition goes with
    // it and has to be registered again.
    LiberarDefiniciones();
    ASSERT_EQ(ReiniciarDefiniciones(), 0);
    Definicion("FUERTE", 100, 0, "", "GUARNICION");
    CEscenarioBanderas escenario;
    mundo.PonerEscenarioVisual(&escenario);
    CGuarnicion* guarnicion = Guarnicion(roma);
    // With the model five updates would bring the clock to 250 and the flag up; without it the
    // clock stays at 0.
    Pasos(guarnicion, 5);
    EXPECT_FALSE(guarnicion->TieneBandera());
    EXPECT_TRUE(escenario.nombres.empty());
    EXPECT_EQ(guarnicion->DarRelojBandera(), 0);
    EXPECT_FALSE(guarnicion->BanderaIzada());
    mundo.PonerEscenarioVisual(nullptr);
}

// --- owner ---

TEST_F(GuarnicionTest, TheOwnerComesByNameAndDecidesWhomItIsHostileTo) {
    CGuarnicion* deNadie = Guarnicion(nullptr);
    CGuarnicion* romana = Guarnicion(roma);
    // Each row is checked against both EsHostilPara and EsAmenazaPara, which must agree. A
    // garrison without an owner is hostile to nobody, and it also accepts a null civilization.
    struct Caso {
        const char* nombre;
        const CGuarnicion* guarnicion;
        const CCivilizacion* otra;
        bool hostil;
    } casos[] = {
        {"nobody's is hostile to nobody", deNadie, roma, false},
        {"nobody's, to nobody at all", deNadie, nullptr, false},
        {"to its own side", romana, roma, false},
        {"to another side", romana, galia, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(c.guarnicion->EsHostilPara(c.otra), c.hostil);
        EXPECT_EQ(c.guarnicion->EsAmenazaPara(c.otra), c.hostil);
    }
    EXPECT_EQ(deNadie->DarCivilizacion(), nullptr);
    EXPECT_EQ(romana->DarCivilizacion(), roma);
    EXPECT_STREQ(romana->DarNombreDuenyo(), "ROMA");
    romana->PonerCivilizacion(nullptr);
    EXPECT_EQ(romana->DarCivilizacion(), roma) << "null changes nothing";
    romana->PonerCivilizacion(galia);
    EXPECT_EQ(romana->DarCivilizacion(), galia);
    // The colour follows the new owner at once, with no update in between: Gaul's 5 in place of
    // Rome's 3.
    EXPECT_EQ(romana->DarColorBandera(), 5);
}

// --- removal ---

TEST_F(GuarnicionTest, ItsRemovalUnlinksItsVillage) {
    CEstructura* aldea = Crear("ALDEA", 20.0f, 20.0f);
    CGuarnicion* guarnicion = Guarnicion(roma, aldea);
    // Completes the link from the village's side, by handle; from then on DarGuarnicion finds the
    // garrison.
    aldea->PonerIdEnlazada(guarnicion->DarHandle());
    EXPECT_EQ(aldea->DarGuarnicion(), guarnicion);
    guarnicion->Retirar();
    EXPECT_EQ(aldea->DarIdEnlazada(), -1);
    EXPECT_EQ(guarnicion->DarIdPueblo(), -1);
    // The object can still be read after Retirar, which marks it as removed and clears both ends
    // of the link rather than deleting it there and then.
    EXPECT_NE(guarnicion->DarEstado() & kEstadoEstructuraRetirada, 0u);

    // A village linked to another garrison keeps its link.
    CGuarnicion* otra = Guarnicion(roma, aldea);
    // 42 plays the handle of some other garrison. Retirar may clear the village's link only if it
    // holds the garrison's own handle; clearing it blindly would cut off the other one.
    aldea->PonerIdEnlazada(42);
    otra->Retirar();
    EXPECT_EQ(aldea->DarIdEnlazada(), 42);
}

// --- save ---

TEST_F(GuarnicionTest, SaveLoadSaveIsIdenticalAndTheFlagGoesOnFromItsClock) {
    CEstructura* aldea = Crear("ALDEA", 20.0f, 20.0f);
    CGuarnicion* guarnicion = Guarnicion(roma, aldea);
    // Stops halfway, at 100 of 200, so the save has to carry an unfinished hoisting.
    Pasos(guarnicion, 2);
    ASSERT_EQ(Pasar(guarnicion, true), 0);
    const prueba::TBytesArchivo primera = prueba::Leer(ruta);
    // Breaks the link on purpose; the match checked after loading can then come only from the
    // load.
    aldea->PonerIdEnlazada(-1);

    std::unique_ptr<CEstructura> copia = CargarDe(primera);
    ASSERT_NE(copia, nullptr);
    auto* cargada = static_cast<CGuarnicion*>(copia.get());
    EXPECT_EQ(aldea->DarIdEnlazada(), cargada->DarHandle()) << "the village is linked again";
    EXPECT_EQ(Estado(cargada), "100 IZAR");
    EXPECT_EQ(cargada->DarModeloBandera().DarFrameActual(), 100);
    ASSERT_EQ(Pasar(cargada, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), primera);
    // Picks up from the saved 100: two updates of 50 reach 200, where the flag counts as hoisted.
    // A clock restarted by the load would still be at 100 IZAR.
    Pasos(cargada, 2);
    EXPECT_EQ(Estado(cargada), "200 izada MOVER bucle");
    EXPECT_EQ(cargada->DarCivilizacion(), roma);
    EXPECT_EQ(cargada->DarIdPueblo(), aldea->DarHandle());

    // Fluttering survives a save as well.
    ASSERT_EQ(Pasar(cargada, true), 0);
    // Leer is an argument, so the bytes are in memory before CargarDe writes to the same path.
    std::unique_ptr<CEstructura> otra = CargarDe(prueba::Leer(ruta));
    ASSERT_NE(otra, nullptr);
    EXPECT_EQ(Estado(static_cast<CGuarnicion*>(otra.get())), "200 izada MOVER bucle");
    // One byte short is enough for the load to fail, and the helper then returns null instead of a
    // half-filled garrison.
    EXPECT_EQ(CargarDe(prueba::TBytesArchivo(primera.begin(), primera.end() - 1)), nullptr);
}

// --- with its village ---

class GuarnicionPuebloTest : public GuarnicionTest {
protected:
    // Order matters: the village type and the soldier are defined before the village and the
    // troops that name them, and the village exists before the garrison, which is linked to it
    // from both sides.
    void SetUp() override {
        GuarnicionTest::SetUp();
        Definicion("POBLADO", 1000, 0, "", "PUEBLO");
        auto* galo = CrearDefinicion<TDefPueblo>();
        CopiarTextoCortado(galo->tipo, sizeof galo->tipo, "GALO");
        ASSERT_NE(DarListaDefPueblos()->Anyadir(galo), nullptr);
        CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA", -1, "CUADRO");
        pueblo = new CPueblo;
        ASSERT_EQ(pueblo->Init(CrearVector3(20.5f, 0.0f, 20.5f), 0.0f, "POBLADO", "Aldea",
                               &mundo, 100, 100, 1, nullptr, "GALO"),
                  0);
        ASSERT_GT(mundo.DarMapa().AnyadirPueblo(pueblo), 0);
        guarnicion = Guarnicion(roma, pueblo);
        pueblo->PonerIdEnlazada(guarnicion->DarHandle());
        mundo.PonerModoJuego(&modo);
    }
    void TearDown() override {
        GuarnicionTest::TearDown();
        // modo belongs to this class and is destroyed before mundo, a member of the base, so the
        // world must let go of it. It stays attached while the base's TearDown unloads the world.
        mundo.PonerModoJuego(nullptr);
    }
    CTropa* Tropa(CCivilizacion* civilizacion) {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(6.5f, 0.0f, 6.5f), 4,
                                         "SOLDADO", "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        return tropa;
    }

    CDefinicionesTropaPrueba formaciones;
    CModoJuegoPrueba modo;
    CPueblo* pueblo = nullptr;
    CGuarnicion* guarnicion = nullptr;
};

TEST_F(GuarnicionPuebloTest, TheLocalOwnerHearsOnceThatItsHeldVillageIsAttacked) {
    CTropa* jefe = Tropa(roma);
    CTropa* atacante = Tropa(galia);
    guarnicion->AnyadirAtacante(atacante->DarHandle());
    CComportamientoTropa* comportamiento = atacante->DarComportamiento();
    ASSERT_NE(comportamiento, nullptr);
    // The attack is staged by hand, with no combat run: the attacker's handle is on the garrison's
    // list and its behaviour is flagged as attacking. The flag is added to those already set.
    comportamiento->PonerFlags(comportamiento->DarFlags() | FLAG_COMPORTAMIENTO_ATACANDO);
    // The rows share one garrison and avisos counts the total so far, so their order matters. The
    // two refusals come first, while no notice has been given; the last row repeats the third's
    // conditions and the total must stay at 1.
    const struct {
        const char* nombre;
        bool local;
        bool retenida;
        size_t avisos;
    } pasos[] = {
        {"nobody plays Rome on this machine", false, true, 0},
        {"nobody holds the village", true, false, 0},
        {"the local owner's held village", true, true, 1},
        {"only once in its life", true, true, 1},
    };
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.nombre);
        roma->PonerLocal(paso.local);
        // A handle of -1 leaves the village with no holder; otherwise Rome's troop holds it.
        pueblo->EntrarTropa(paso.retenida ? jefe->DarHandle() : -1);
        guarnicion->Actualizar();
        EXPECT_EQ(modo.interfaz.avisos.size(), paso.avisos);
    }
    EXPECT_EQ(modo.interfaz.avisos[0].tipo, 7);
    // The notice is about the village, although the garrison is the one that raises it.
    EXPECT_EQ(modo.interfaz.avisos[0].idEnte, pueblo->DarHandle());
    EXPECT_NE(guarnicion->DarEstado() & kEstadoAtaqueAvisado, 0u);
}

TEST_F(GuarnicionPuebloTest, ItsRemovalSendsTheVillagesTroopsOutAndUnlinksIt) {
    CTropa* dentro = Tropa(roma);
    ASSERT_NE(pueblo->DarTropasDentro().Anyadir(dentro->DarHandle()), nullptr);
    // 9999 is a handle with no troop behind it. The removal has to drop such an entry without
    // trying to give it orders, and still reach the live troop.
    ASSERT_NE(pueblo->DarTropasDentro().Anyadir(9999), nullptr);
    guarnicion->Retirar();
    EXPECT_EQ(pueblo->DarIdEnlazada(), -1);
    EXPECT_EQ(pueblo->DarGuarnicionVisible(-1), nullptr);
    // The gone troop leaves the list, and so does the live one, which walks out.
    EXPECT_EQ(pueblo->DarTropasDentro().DarNumElementos(), 0);
    EXPECT_EQ(dentro->DarControl().DarTipoAccion(), kAccionSalir);
}

}  // namespace
