// The info zone of the info panel over the small world of PartidaInterfazTest: the text lines of
// a troop (its unit count, its stamina per unit), the layout at 640 x 480 and above, a tower's
// carried troops shown to whom, the bars' colours and heights, the panel following the selection
// frame by frame, and a village's training queue as content icons with their entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TablaTextos.h"
#include "defs/DefFormacion.h"
#include "interface/BotonOrden.h"
#include "interface/IconoEstructuraInfo.h"
#include "interface/IconoTropa.h"
#include "interface/PantallaInfo.h"
#include "orders/CodificadorOrdenes.h"
#include "structures/EstructuraEntrenamiento.h"
#include "troops/RestriccionesCivilizacion.h"
#include "tests/interface/EstructurasInterfazPrueba.h"
#include "tests/interface/HabilidadesPrueba.h"
#include "tests/interface/PartidaInterfazPrueba.h"

namespace {

std::u16string Texto(const char* clave) {
    return DarTexto(clave);
}

// The iterator pair widens each char of the decimal text to a char16_t, which is right because
// std::to_string gives just ASCII digits and a minus sign.
std::u16string Numero(int32_t valor) {
    const std::string cifras = std::to_string(valor);
    return std::u16string(cifras.begin(), cifras.end());
}

// Base of the fixtures below: it starts the interface and keeps its info panel, which the tests
// either fill directly through MostrarTropa and MostrarEstructura or let the interface's frame
// update fill from the selection.
class ZonaInfoTest : public PartidaInterfazTest {
protected:
    void SetUp() override {
        PartidaInterfazTest::SetUp();
        interfaz.Iniciar();
        info = interfaz.DarPanelInfo();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use info
        // without checking it again.
        ASSERT_NE(info, nullptr);
    }

    // A troop of that many soldiers of the test type, registered with the interface.
    CTropa* TropaDe(CCivilizacion* civilizacion, int32_t soldados, float x = 6.0f,
                    float z = 6.0f) {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, z), soldados,
                                         "SOLDADO", "CUADRO", false);
        // This is EXPECT because ASSERT returns without a value and can't be used in a function
        // that returns a pointer. After a failure the null still reaches the caller.
        EXPECT_NE(tropa, nullptr);
        return tropa;
    }
    // A missing line and a line with null text both read as an empty string, so a wrong panel
    // gives a failed comparison instead of a crash. Where absence itself matters, the tests ask
    // BuscarHijo.
    std::u16string Linea(const char* nombre) const {
        const CControlGUI* control = info->BuscarHijo(nombre);
        return control != nullptr && control->DarTexto() != nullptr ? control->DarTexto() : u"";
    }
    // Order is x, y, width, height, the same as in the expected tables. The control must exist, as
    // it is dereferenced at once.
    static std::vector<int32_t> Rect(const CControlGUI* control) {
        return {control->DarX(), control->DarY(), control->DarAncho(), control->DarAlto()};
    }

    CPantallaInfo* info = nullptr;
};

TEST_F(ZonaInfoTest, TheNameCountsTheUnitsOnlyOfATroopOfSeveral) {
    struct TCaso {
        int32_t soldados;
        // Goes into the type's maxUnidadesTropa: the size of a full troop, not the number of
        // soldiers alive.
        int32_t completas;
        std::u16string cuenta;
    };
    const std::u16string nombre = Texto(tipo->nombreTraducible);
    // One of 1 shows no count, 8 of 12 shows " (8/12)", and 2 with a full count of 0 shows none,
    // so several soldiers alone are not enough to get a count.
    for (const TCaso& caso : {TCaso{1, 1, u""}, TCaso{8, 12, u" (8/12)"}, TCaso{2, 0, u""}}) {
        tipo->maxUnidadesTropa = caso.completas;
        CTropa* tropa = TropaDe(roma, caso.soldados);
        info->MostrarTropa(REF_TROPA, tropa->DarHandle());
        // The space after the name is expected even when no count follows it.
        EXPECT_EQ(Linea(CPantallaInfo::kTextoNombre), nombre + u" " + caso.cuenta)
            << caso.soldados << " of " << caso.completas;
        EXPECT_EQ(info->DarEnteMostrado(), tropa->DarHandle());
    }
}

// With 120 stamina, a full count of 4 must read 30 and a full count of 0 must read 120. The
// maximum is divided in the same way.
TEST_F(ZonaInfoTest, StaminaIsPerUnitOfTheFullCountAndUndividedWhenItIsZero) {
    for (const int32_t completas : {4, 0}) {
        tipo->maxUnidadesTropa = completas;
        CTropa* tropa = TropaDe(roma, 4);
        tropa->PonerMana(120);
        // A soldier stands for its troop.
        const int32_t soldado = tropa->DarUnidades().DarCabeza()->elemento->DarHandle();
        info->MostrarTropa(REF_SOLDADO, soldado);
        // A full count of zero falls back to a divisor of 1, which avoids dividing by zero and
        // leaves the troop's total as it is.
        const int32_t divisor = completas > 0 ? completas : 1;
        const std::u16string esperado = Texto("LTEXT_ZONAINFO_STAMINA") + u": " +
                                        Numero(120 / divisor) + u" / " +
                                        Numero(tropa->DarManaMaximo() / divisor);
        EXPECT_EQ(Linea(CPantallaInfo::kTextoMana), esperado) << completas;
        // The panel was given the soldier's handle, yet it must report the troop's.
        EXPECT_EQ(info->DarEnteMostrado(), tropa->DarHandle());
    }
}

TEST_F(ZonaInfoTest, TheSmallWindowTakesTheSmallIconAndTheNarrowLines) {
    struct TCaso {
        int32_t ancho, alto;
        std::vector<int32_t> nombre, vida, mana, estado, bajas, icono;
        const char* estilo;
    };
    // Each rectangle is x, y, width, height. From the small window to the large one the icon grows
    // from 32 to 64 pixels, and the lines beside it move right by the same 32, from x 36 to 68.
    const TCaso casos[] = {
        {640, 480, {36, 32, 32, 14}, {36, 46, 64, 12}, {36, 58, 64, 12}, {0, 109, 32, 12},
         {168, 58, 64, 12}, {0, 40, 32, 32}, "EstiloTropasSeleccion"},
        {1024, 768, {68, 32, 64, 14}, {68, 46, 128, 12}, {68, 58, 128, 12}, {0, 108, 64, 12},
         {200, 58, 128, 12}, {0, 40, 64, 64}, "EstiloTropasSeleccionGrandes1"},
    };
    CTropa* tropa = TropaDe(roma, 2);
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.ancho);
        // The size must be set before MostrarTropa, so that showing the same troop again lays the
        // zone out for the new window.
        shell.ancho = caso.ancho;
        shell.alto = caso.alto;
        info->MostrarTropa(REF_TROPA, tropa->DarHandle());
        EXPECT_EQ(Rect(info->BuscarHijo(CPantallaInfo::kTextoNombre)), caso.nombre);
        EXPECT_EQ(Rect(info->BuscarHijo(CPantallaInfo::kTextoVida)), caso.vida);
        EXPECT_EQ(Rect(info->BuscarHijo(CPantallaInfo::kTextoMana)), caso.mana);
        EXPECT_EQ(Rect(info->BuscarHijo(CPantallaInfo::kTextoEstado)), caso.estado);
        EXPECT_EQ(Rect(info->BuscarHijo(CPantallaInfo::kTextoBajas)), caso.bajas);
        const CControlGUI* icono = info->BuscarHijo(CPantallaInfo::kIconoGrande);
        ASSERT_NE(icono, nullptr);
        EXPECT_EQ(Rect(icono), caso.icono);
        // Compares the characters of the style name, not the two pointers.
        EXPECT_STREQ(icono->DarNombreEstilo(), caso.estilo);
    }
    // Only a centurion's type shows a level; a type without kills shows none.
    EXPECT_EQ(info->BuscarHijo(CPantallaInfo::kTextoNivel), nullptr);
    // The bit is added with an or, so the type's other flags stay. The troop is then shown again,
    // and the kills line must be absent as a control, not just blank.
    tipo->flags |= 0x40000000;
    info->MostrarTropa(REF_TROPA, tropa->DarHandle());
    EXPECT_EQ(info->BuscarHijo(CPantallaInfo::kTextoBajas), nullptr);
}

TEST_F(ZonaInfoTest, TheBarsAreRedWhenEmptyYellowAtHalfGreenWhenFull) {
    struct TCaso {
        float fraccion;
        uint32_t color;
        int32_t alto;
    };
    // Fractions outside 0 to 1 must act as the nearest end: -1 gives the result of 0, and 2 that
    // of 1. Of 64 pixels an empty bar still takes 5, and half gives 34, the whole part of the
    // middle between 5 and 64.
    for (const TCaso& caso : {TCaso{0.0f, 0xFFFF0000, 5}, TCaso{0.5f, 0xFFFFFF00, 34},
                              TCaso{1.0f, 0xFF00FF00, 64}, TCaso{-1.0f, 0xFFFF0000, 5},
                              TCaso{2.0f, 0xFF00FF00, 64}}) {
        EXPECT_EQ(CIconoTropa::ColorVida(caso.fraccion), caso.color) << caso.fraccion;
        EXPECT_EQ(CIconoZonaInfo::AltoBarra(caso.fraccion, 64), caso.alto) << caso.fraccion;
    }
}

// A defence tower at (14, 14) holding a troop of the side given, which owns it.
class ZonaInfoTorreTest : public ZonaInfoTest {
protected:
    CTorreDefensa* Torre(CCivilizacion* duenya) {
        return prueba::TorrePrueba(mundo, 14.0f, 14.0f, TropaDe(duenya, 2, 14.0f, 14.0f));
    }
};

TEST_F(ZonaInfoTorreTest, AForeignTowerShowsItsTroopsOnlyToALocalTroopWithinFive) {
    CTorreDefensa* torre = Torre(galia);
    // Checked first because the cases below mean something only if the tower really belongs to the
    // other side.
    ASSERT_EQ(torre->DarCivilizacion(), galia);
    CTropa* vigia = TropaDe(roma, 2, 2.0f, 2.0f);
    struct TCaso {
        float x;
        int32_t iconos;
    };
    // The tower stands at x 14 and the lookout shares its z, so the distance is the difference in
    // x: 12 is too far, 4 is near enough, and 5.5 is just outside the limit of five.
    for (const TCaso& caso : {TCaso{2.0f, 0}, TCaso{18.0f, 1}, TCaso{19.5f, 0}}) {
        vigia->PonerPosicion3D(CrearVector3(caso.x, 0.0f, 14.0f));
        info->MostrarEstructura(torre->DarHandle());
        EXPECT_EQ(info->DarIconosContenido().DarNumElementos(), caso.iconos) << caso.x;
        // The tower itself is shown in every case; distance decides just whether its troops
        // appear.
        EXPECT_EQ(info->DarTipoMostrado(), REF_ESTRUCTURA);
    }
}

TEST_F(ZonaInfoTorreTest, AnOwnTowerShowsItsTroopsAndTheLargeStructureIcon) {
    CTorreDefensa* torre = Torre(roma);
    info->MostrarEstructura(torre->DarHandle());
    EXPECT_EQ(info->DarIconosContenido().DarNumElementos(), 1);
    // The cast gives null both for a missing icon and for an icon of another class, so one check
    // covers the two.
    EXPECT_NE(dynamic_cast<CIconoEstructuraInfo*>(info->BuscarHijo(CPantallaInfo::kIconoGrande)),
              nullptr);
    EXPECT_EQ(Linea(CPantallaInfo::kTextoVida),
              Texto("LTEXT_ZONAINFO_HITPOINTS") + u": 1000 / 1000");
    // Anything but a structure leaves the zone empty.
    info->MostrarEstructura(TropaDe(roma, 2)->DarHandle());
    // The tower was on show just before, so this also checks that its lines are removed and not
    // left behind; -1 stands for nothing shown.
    EXPECT_EQ(info->DarEnteMostrado(), -1);
    EXPECT_EQ(info->BuscarHijo(CPantallaInfo::kTextoNombre), nullptr);
}

TEST_F(ZonaInfoTest, ThePanelFollowsTheSelectionOfARunningGame) {
    // A second troop type, so that the selection below can hold two different kinds.
    CDefinicionesTropaPrueba::Unidad("ARQUERO", "INFANTERIA_LIGERA", -1, "CUADRO");
    CTropa* soldados = Tropa(roma, 6.0f, 6.0f);
    CTropa* arqueros = Tropa(roma, 8.0f, 6.0f, "ARQUERO");
    // Each change of the selection is followed by a frame update, and the checks then read what
    // the panel made of it.
    interfaz.SeleccionarEnte(soldados, true);
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    EXPECT_EQ(info->DarEnteMostrado(), soldados->DarHandle());
    EXPECT_NE(info->BuscarHijo(CPantallaInfo::kTextoNombre), nullptr);
    EXPECT_EQ(info->DarIconosSeleccion().DarNumElementos(), 0);

    interfaz.SeleccionarEnte(arqueros, true);
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    // With two troops selected no single one is shown in detail: the name line goes and the zone
    // holds one icon per troop instead.
    EXPECT_EQ(info->DarEnteMostrado(), -1);
    EXPECT_EQ(info->BuscarHijo(CPantallaInfo::kTextoNombre), nullptr);
    EXPECT_EQ(info->DarIconosSeleccion().DarNumElementos(), 2);

    // Passing -1 clears the whole selection whatever the type, which the empty panel below
    // confirms.
    interfaz.DeseleccionarTipo(-1);
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    EXPECT_EQ(info->DarIconosSeleccion().DarNumElementos(), 0);
    EXPECT_EQ(info->DarEnteMostrado(), -1);
}

// Played here, a lone troop offers its formations beside its icon; another side's troop none.
TEST_F(ZonaInfoTest, AnOwnTroopOffersItsFormationsInTheInfoZone) {
    for (const char* nombre : {"CUADRO", "SUELTA"}) {
        ASSERT_NE(tipo->formaciones.Anyadir(BuscarDefFormacion(nombre)), nullptr);
    }
    // Raised so that the troop of six fits this formation as well as the square.
    BuscarDefFormacion("SUELTA")->maximoUnidades = 16;
    struct TCaso {
        CCivilizacion* civilizacion;
        std::vector<std::string> botones;
    };
    for (const TCaso& caso : {TCaso{roma, {"CUADRO", "SUELTA"}}, TCaso{galia, {}}}) {
        // Six soldiers, as the square takes four to twelve.
        CTropa* tropa = TropaDe(caso.civilizacion, 6);
        // Drops the troop of the previous case, so that the new one is alone in the selection.
        interfaz.DeseleccionarTipo(-1);
        interfaz.SeleccionarEnte(tropa, true);
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
        std::vector<std::string> botones;
        for (auto* nodo = info->DarBotonesInfo().DarCabeza(); nodo; nodo = nodo->siguiente) {
            botones.emplace_back(nodo->elemento->DarNombre());
        }
        // Compares the names in list order, so the buttons must also follow the order in which the
        // type got its formations.
        EXPECT_EQ(botones, caso.botones) << caso.civilizacion->DarNombre();
        // The formation the troop keeps is the zone's pending choice.
        const CBotonOrden* activo = info->DarBotonActivo();
        // No active button reads as an empty name, which is what the other side's troop must give.
        EXPECT_EQ(activo != nullptr ? std::string(activo->DarNombre()) : std::string(),
                  caso.botones.empty() ? "" : "CUADRO");
    }
}

// Beside a lone troop's icon, its abilities as buttons, each once, as on the abilities page.
class ZonaInfoHabilidadesTest : public ZonaInfoTest {
protected:
    void SetUp() override {
        ZonaInfoTest::SetUp();
        frenesi = prueba::HabilidadDeTipo(tipo, "FRENESI", 0);
        // This flag keeps the ability off the panel, so REZAR must not turn up in any list of
        // buttons the tests read.
        prueba::HabilidadDeTipo(tipo, "REZAR", FLAG_NO_BOTON);
    }
    // Replaces the selection with exactly these troops and runs one frame, so the panel is up to
    // date on return.
    void Mostrar(const std::vector<CTropa*>& tropas) {
        interfaz.DeseleccionarTipo(-1);
        for (CTropa* tropa : tropas) interfaz.SeleccionarEnte(tropa, true);
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
    }
    std::vector<std::string> Botones() const {
        std::vector<std::string> botones;
        for (auto* nodo = info->DarBotonesInfo().DarCabeza(); nodo; nodo = nodo->siguiente) {
            // Every button read must be an ability; a formation button in the zone would fail the
            // test here.
            EXPECT_EQ(nodo->elemento->DarCodigo(), BOTON_HABILIDAD);
            botones.emplace_back(nodo->elemento->DarNombre());
        }
        return botones;
    }

    TDefHabilidad* frenesi = nullptr;
};

TEST_F(ZonaInfoHabilidadesTest, AnOwnTroopsAbilitiesShowOnceAndOnlyWhereItsSideMayUseThem) {
    CTropa* una = TropaDe(roma, 2);
    CTropa* otra = TropaDe(roma, 2, 9.0f);
    struct TCaso {
        const char* que;
        std::vector<CTropa*> seleccion;
        std::vector<std::string> botones;
    };
    // The expected lists show that two troops of one type share a single FRENESI button, and that
    // another side's troop gives none.
    const TCaso casos[] = {
        {"one troop", {una}, {"FRENESI"}},
        {"two troops of one type", {una, otra}, {"FRENESI"}},
        {"another side's troop", {TropaDe(galia, 2)}, {}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.que);
        Mostrar(caso.seleccion);
        EXPECT_EQ(Botones(), caso.botones);
    }
    // The last case showed another side's troop, so no restriction record may remain from the
    // earlier ones.
    ASSERT_EQ(interfaz.DarRestriccionesInfo().size(), 0u);
    // The abilities page shows them too, each list with its own records.
    Mostrar({una});
    // Opening the page must leave the info zone's buttons in place, with one record in each of the
    // two lists.
    interfaz.MostrarPagina1();
    EXPECT_EQ(Botones(), std::vector<std::string>{"FRENESI"});
    ASSERT_EQ(interfaz.DarRestriccionesInfo().size(), 1u);
    EXPECT_EQ(interfaz.DarRestriccionesInfo()[0].idTropa, una->DarHandle());
    EXPECT_EQ(interfaz.DarRestriccionesHabilidad().size(), 1u);
    // A side forbidden the type's abilities sees none here either.
    ASSERT_EQ(roma->DarRestricciones()->Introducir(ORDEN_EJECUTAR_HABILIDAD, tipo, nullptr, nullptr),
              0);
    Mostrar({otra});
    EXPECT_TRUE(Botones().empty());
}

TEST_F(ZonaInfoHabilidadesTest, TheButtonIsUsedAndFollowsWhetherTheTroopCanUseIt) {
    // The ability now needs 10 stamina as an absolute amount, so a troop at 0 gets the button
    // disabled and a troop at its maximum gets it enabled.
    frenesi->minimoMana.absoluto = true;
    frenesi->minimoMana.valor = 10.0f;
    CTropa* tropa = TropaDe(roma, 2);
    tropa->PonerMana(0);
    Mostrar({tropa});
    CBotonOrden* boton = info->BuscarBotonInfo(BOTON_HABILIDAD, "FRENESI");
    ASSERT_NE(boton, nullptr);
    EXPECT_TRUE(boton->TieneFlags(F_DISABLED));
    // Once the troop can, the frame finds the zone out of date and enables it.
    tropa->PonerMana(tropa->DarManaMaximo());
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    // Looked up again because the frame may have rebuilt the zone, and the earlier pointer could
    // then be stale.
    boton = info->BuscarBotonInfo(BOTON_HABILIDAD, "FRENESI");
    ASSERT_NE(boton, nullptr);
    EXPECT_FALSE(boton->TieneFlags(F_DISABLED));
    interfaz.PulsarBotonOrden(boton, kEventoClicIzquierdo);
    // The click must have produced exactly one order; the size is asserted before the first
    // element is read.
    const std::vector<TOrdenLeida> leidas = gestor.Sacar();
    ASSERT_EQ(leidas.size(), 1u);
    EXPECT_EQ(leidas[0].tipo, ORDEN_EJECUTAR_HABILIDAD);
    EXPECT_EQ(info->BuscarBotonInfo(BOTON_HABILIDAD, "REZAR"), nullptr);
}

// A village with no buildings, on the map's lists, training soldiers.
class ZonaInfoPuebloTest : public ZonaInfoTest {
protected:
    void SetUp() override {
        ZonaInfoTest::SetUp();
        pueblo = prueba::PuebloPrueba(mundo, 14.0f, 14.0f);
        prueba::RegistrarEnInterfaz(interfaz, pueblo);
        modo.depuracion = 0x8 | 0x80;  // the queue of a village without owner shows
        // The two entries take the positions kBasePosicionCola and kBasePosicionCola + 1, which
        // the tests use to reach them.
        for (int i = 0; i < 2; i++) ASSERT_NE(pueblo->EncolarEntrenamiento("SOLDADO", nullptr), -1);
        pueblo->DarEntrada(kBasePosicionCola + 1)->deseados = 4;
        pueblo->DarEntrada(kBasePosicionCola + 1)->entrenados = 1;
    }
    // Walks i nodes from the head and gives null past the end. The tests call it afresh each time
    // instead of keeping the icon, since showing the village again rebuilds the list.
    CIconoTropa* Icono(int32_t i) const {
        auto* nodo = info->DarIconosContenido().DarCabeza();
        for (; nodo != nullptr && i > 0; i--) nodo = nodo->siguiente;
        return nodo != nullptr ? nodo->elemento : nullptr;
    }

    CPueblo* pueblo = nullptr;
};

TEST_F(ZonaInfoPuebloTest, TheQueueShowsOneKeyedIconPerEntryWithItsEntry) {
    info->MostrarEstructura(pueblo->DarHandle());
    ASSERT_EQ(info->DarIconosContenido().DarNumElementos(), 2);
    for (int32_t i = 0; i < 2; i++) {
        CIconoTropa* icono = Icono(i);
        EXPECT_EQ(icono->DarClave(), CPantallaInfo::kBaseClaveIcono + i);
        // Icons stand side by side, 32 pixels apart: the first at x 69, the second at 101.
        EXPECT_EQ(icono->DarX(), 69 + 32 * i);
        EXPECT_EQ(icono->DarY(), 74);
        // Compares addresses: the icon must give the village's own entry, not a copy with equal
        // values.
        EXPECT_EQ(icono->DarEntradaEntrenamiento(), pueblo->DarEntrada(kBasePosicionCola + i));
        EXPECT_EQ(icono->DarEntradaRefuerzo(), nullptr);
    }
    const std::u16string texto =
        CIconoTropa::TextoEntrenamiento(*pueblo, *pueblo->DarEntrada(kBasePosicionCola + 1));
    EXPECT_NE(texto.find(Texto(tipo->nombreTraducible)), std::u16string::npos);
    // Nobody owns the village, so nothing can be trained: the reason follows in red.
    EXPECT_NE(texto.find(u"\n\bf00"), std::u16string::npos);
    // A structure that keeps no groups per entry has no training entries.
    pueblo->PonerEstado(pueblo->DarEstado() & ~kEstadoEstructuraEntrena);
    // The panel is not shown again after the state changes, so the icon has to work out its entry
    // when asked rather than hold on to it.
    EXPECT_EQ(Icono(1)->DarEntradaEntrenamiento(), nullptr);
}

TEST_F(ZonaInfoPuebloTest, AGroupGoesToOneIconAndItsEntryAndTheSelectedKeyIsKept) {
    info->MostrarEstructura(pueblo->DarHandle());
    info->AsignarGrupoIcono(3, CPantallaInfo::kBaseClaveIcono, false);
    // The entry gets the group by hand, so that the move below has something to clear in the
    // village as well as on the icon.
    pueblo->DarEntrada(kBasePosicionCola)->grupo = 3;
    // Giving group 3 to the second icon takes it from the first: both the first icon and its entry
    // go back to -1, meaning no group.
    info->AsignarGrupoIcono(3, CPantallaInfo::kBaseClaveIcono + 1, false);
    EXPECT_EQ(Icono(0)->DarGrupo(), -1);
    EXPECT_EQ(pueblo->DarEntrada(kBasePosicionCola)->grupo, -1);
    EXPECT_EQ(Icono(1)->DarGrupo(), 3);
    info->SeleccionarIcono(Icono(1), true);
    // The selection is kept as a key, not as a pointer, which is how it outlives the rebuilding of
    // the icons below.
    EXPECT_EQ(info->DarIconoSeleccionado(), CPantallaInfo::kBaseClaveIcono + 1);
    // Shown again, the icon of the selected key comes back selected.
    info->MostrarEstructura(pueblo->DarHandle());
    EXPECT_TRUE(Icono(1)->EstaActivo());
    EXPECT_FALSE(Icono(0)->EstaActivo());
    info->BorrarGruposIconos();
    EXPECT_EQ(Icono(1)->DarGrupo(), -1);
}

TEST_F(ZonaInfoPuebloTest, AContentIconTogglesAndTheShownVillagesQueueRebuildsThePanel) {
    interfaz.SeleccionarEnte(pueblo, true);
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    ASSERT_EQ(info->DarEnteMostrado(), pueblo->DarHandle());
    interfaz.AlternarIconoContenido(Icono(0));
    EXPECT_EQ(info->DarIconoSeleccionado(), CPantallaInfo::kBaseClaveIcono);
    // The toggle records the key and asks for a rebuild; the new icon appears active after the
    // next frame.
    EXPECT_NE(interfaz.DarFlags() & IJ_REHACER_INFO, 0u);
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    EXPECT_TRUE(Icono(0)->EstaActivo());
    // A second toggle on the same icon clears the selected key.
    interfaz.AlternarIconoContenido(Icono(0));
    EXPECT_EQ(info->DarIconoSeleccionado(), -1);
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    // A queue grown elsewhere shows once the village says so.
    ASSERT_NE(pueblo->EncolarEntrenamiento("SOLDADO", nullptr), -1);
    // Tells the interface that the queue of the village on show has changed; the next frame then
    // shows the third entry.
    interfaz.ActualizarColaInfo(pueblo);
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    EXPECT_EQ(info->DarIconosContenido().DarNumElementos(), 3);
}

}  // namespace
