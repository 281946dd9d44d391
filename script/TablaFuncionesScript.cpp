// The game's built-ins by name, in family order. Each family's rows sit in their own block and
// every row binds its handler.
#include "script/TablaFuncionesScript.h"

#include "script/EntornoScriptJuego.h"
#include "script/FuncionesCamara.h"
#include "script/FuncionesCivilizaciones.h"
#include "script/FuncionesEntes.h"
#include "script/FuncionesEstadisticas.h"
#include "script/FuncionesInterfaz.h"
#include "script/FuncionesObjetivosIA.h"
#include "script/FuncionesPeticionesIA.h"
#include "script/FuncionesRestricciones.h"
#include "script/FuncionesTacticas.h"
#include "script/FuncionesTropas.h"
#include "script/FuncionesTutorial.h"
#include "script/FuncionesVigilancia.h"
#include "script/FuncionesVisibilidad.h"
#include "script/FuncionesZonas.h"
#include "world/IVigilanciaOrdenes.h"

namespace {

namespace vig = vigilancia_script;

// A handler that is a method of the game's environment: it runs on that environment only. Not
// constexpr: g++ does not take a member pointer's conversion to its base as a constant.
TFuncionNativa Miembro(int (CEntornoScriptJuego::*metodo)(CValorScript*, CValorScript*,
                                                                    int)) {
    // Narrows a pointer to a method of the derived class to the type the table stores for the base
    // class. C++ allows this cast, but a call through the result is only defined when the object
    // really is a CEntornoScriptJuego; on a plain CEntornoScript it is undefined behaviour, and
    // nothing checks it at run time. The parameter type fixes the signature, so a method with
    // other arguments or another return type does not compile here.
    return static_cast<TFuncionNativa>(metodo);
}

// A handler that is a free function of a family.
template <TFuncionJuego funcion>
TFuncionNativa Libre() {
    // The family function is a template argument, so each one gets its own instance of
    // LlamarFuncion, whose address goes into the row. This gives a free function the same shape as
    // a method, and the row needs no second field to say which function to call. The function must
    // be known at compile time and have exactly the type TFuncionJuego, otherwise the row does not
    // compile.
    return Miembro(&CEntornoScriptJuego::LlamarFuncion<funcion>);
}

// Each row pairs the name with its handler, and three forms appear. The handle and timer rows name
// methods of CEntornoScript directly and need no cast, free functions go through Libre, and the
// mission objective rows pass methods of the game's environment to Miembro. The watcher rows share
// one template, Vigilar, chosen by its arguments: the two construction watchers use the same
// VIGILAR_CONSTRUCCION, and only the first adds FILTRO_ESTRUCTURA. Because Miembro and Libre are
// ordinary functions, the table may be filled at program start, so static initialisers in other
// source files must not depend on it.
const TFilaFuncionScript kFilas[] = {
    // ---- Handles, waits and timers (8) ----
    {"DisposeHandle", &CEntornoScript::DisposeHandle},
    {"Wait", &CEntornoScript::Wait},
    {"WaitBool", &CEntornoScript::WaitBool},
    {"HandleDisparado", &CEntornoScript::HandleDisparado},
    {"HandleInicializado", &CEntornoScript::HandleInicializado},
    {"CrearTimer", &CEntornoScript::CrearTimer},
    {"CrearSemaforo", &CEntornoScript::CrearSemaforo},
    {"CrearHandle", &CEntornoScript::CrearHandle},

    // ---- Camera, cinematics and voice-overs (27) ----
    {"MirarLibrePosDireccion", Libre<&camara_script::MirarLibrePosDireccion>()},
    {"MirarLibrePosOrientacion", Libre<&camara_script::MirarLibrePosOrientacion>()},
    {"MirarLibrePosPunto", Libre<&camara_script::MirarLibrePosPunto>()},
    {"MirarAPunto", Libre<&camara_script::MirarAPunto>()},
    {"PonerCamaraModoJuego", Libre<&camara_script::PonerCamaraModoJuego>()},
    {"DarPosicionCamara", Libre<&camara_script::DarPosicionCamara>()},
    {"IntroducirPonerModoJuegoCamara", Libre<&camara_script::IntroducirPonerModoJuegoCamara>()},
    {"IntroducirTrayectoriaCamara", Libre<&camara_script::IntroducirTrayectoriaCamara>()},
    {"IntroducirPuntoMiraCamara", Libre<&camara_script::IntroducirPuntoMiraCamara>()},
    {"IntroducirPuntoPosCamara", Libre<&camara_script::IntroducirPuntoPosCamara>()},
    {"CrearSplinesCamara", Libre<&camara_script::CrearSplinesCamara>()},
    {"EjecutarOrdenesCamara", Libre<&camara_script::EjecutarOrdenesCamara>()},
    {"EncolaTrayectoriaCamara", Libre<&camara_script::EncolaTrayectoriaCamara>()},
    {"EncolarPausaCamara", Libre<&camara_script::EncolarPausaCamara>()},
    {"EncolarMirarEnteCamara", Libre<&camara_script::EncolarMirarEnteCamara>()},
    {"EncolarColocarYMirarPunto", Libre<&camara_script::EncolarColocarYMirarPunto>()},
    {"EncolarTrayectoriaMirarEnteCamara", Libre<&camara_script::EncolarTrayectoriaMirarEnteCamara>()},
    {"IntroducirPuntoSincronia", Libre<&camara_script::IntroducirPuntoSincronia>()},
    {"IntroducirLocucion", Libre<&camara_script::IntroducirLocucion>()},
    {"PonerHandleInterrupcion", Libre<&camara_script::PonerHandleInterrupcion>()},
    {"PonerHandleEsperaSincronizacion", Libre<&camara_script::PonerHandleEsperaSincronizacion>()},
    {"VaciarOrdenesCamara", Libre<&camara_script::VaciarOrdenesCamara>()},
    {"VaciarLocuciones", Libre<&camara_script::VaciarLocuciones>()},
    {"IniciarCargaCinematica", Libre<&camara_script::IniciarCargaCinematica>()},
    {"TocarCinematica", Libre<&camara_script::TocarCinematica>()},
    {"DestruirCinematica", Libre<&camara_script::DestruirCinematica>()},
    {"IsCinematicaReady", Libre<&camara_script::IsCinematicaReady>()},

    // ---- Visibility, minimap, sound, fire and weather (15) ----
    {"IluminarZona", Libre<&visibilidad_script::IluminarZona>()},
    {"IluminarZonaOnOff", Libre<&visibilidad_script::IluminarZonaOnOff>()},
    {"HacerVisibleTropa", Libre<&visibilidad_script::HacerVisibleTropa>()},
    {"PonerColorMinimapaTropa", Libre<&visibilidad_script::PonerColorMinimapaTropa>()},
    {"LanzarSonido", Libre<&visibilidad_script::LanzarSonido>()},
    {"PonerFuegoEnte", Libre<&visibilidad_script::PonerFuegoEnte>()},
    {"HayAlgunaEstructuraIncendiandose", Libre<&visibilidad_script::HayAlgunaEstructuraIncendiandose>()},
    {"VisualizarTropaMiniMapa", Libre<&visibilidad_script::VisualizarTropaMiniMapa>()},
    {"VisualizarGrupoMiniMapa", Libre<&visibilidad_script::VisualizarGrupoMiniMapa>()},
    {"PonerColorMinimapaGrupo", Libre<&visibilidad_script::PonerColorMinimapaGrupo>()},
    {"DarCantidadLluvia", Libre<&visibilidad_script::DarCantidadLluvia>()},
    {"ModificarLluvia", Libre<&visibilidad_script::ModificarLluvia>()},
    {"LanzarRelampago", Libre<&visibilidad_script::LanzarRelampago>()},
    {"HacerVisibleTropasObjetivo", Libre<&visibilidad_script::HacerVisibleTropasObjetivo>()},
    {"HacerVisibleGrupoTropas", Libre<&visibilidad_script::HacerVisibleGrupoTropas>()},

    // ---- Statistics, messages and mission state (22) ----
    {"DarUnidadesMuertas", Libre<&estadisticas::DarUnidadesMuertas>()},
    {"DarUnidadesMatadas", Libre<&estadisticas::DarUnidadesMatadas>()},
    {"MensajeChat", Libre<&estadisticas::MensajeChat>()},
    {"MensajeChatJuego", Libre<&estadisticas::MensajeChatJuego>()},
    {"DarTiempoTranscurrido", Libre<&estadisticas::DarTiempoTranscurrido>()},
    {"DarUnidadesVivas", Libre<&estadisticas::DarUnidadesVivas>()},
    {"EstructuraDestruida", Libre<&estadisticas::EstructuraDestruida>()},
    {"DarNumeroAleatorio", Libre<&estadisticas::DarNumeroAleatorio>()},
    {"DarTropasVivasDeGrupo", Libre<&estadisticas::DarTropasVivasDeGrupo>()},
    {"DarTropasMuertasDeGrupo", Libre<&estadisticas::DarTropasMuertasDeGrupo>()},
    {"EstaCivilizacionCurada", Libre<&estadisticas::EstaCivilizacionCurada>()},
    {"EsEstructuraAtacada", Libre<&estadisticas::EsEstructuraAtacada>()},
    {"FinalizarMision", Libre<&estadisticas::FinalizarMision>()},
    {"DarNumPueblosConqDestr", Libre<&estadisticas::DarNumPueblosConqDestr>()},
    {"DarDificultadMision", Libre<&estadisticas::DarDificultadMision>()},
    {"DarExpCiv", Libre<&estadisticas::DarExpCiv>()},
    {"DarExpCenturion", Libre<&estadisticas::DarExpCenturion>()},
    {"DarPHCiv", Libre<&estadisticas::DarPHCiv>()},
    {"DarVidaGrupo", Libre<&estadisticas::DarVidaGrupo>()},
    {"ActivarInferioridad", Libre<&estadisticas::ActivarInferioridad>()},
    {"PonerSubtitulo", Libre<&estadisticas::PonerSubtitulo>()},
    {"QuitarSubtitulo", Libre<&estadisticas::QuitarSubtitulo>()},

    // ---- AI troop requests and village training (9) ----
    {"AparicionMagicaDeTropaEnPueblo", Libre<&peticiones_script::AparicionMagicaDeTropaEnPueblo>()},
    {"CrearPeticionTropa", Libre<&peticiones_script::CrearPeticionTropa>()},
    {"IntroducirTropaAPeticion", Libre<&peticiones_script::IntroducirTropaAPeticion>()},
    {"IntroducirTipoAPeticion", Libre<&peticiones_script::IntroducirTipoAPeticion>()},
    {"SetDelayEntrenamientoTropasPueblo", Libre<&peticiones_script::SetDelayEntrenamientoTropasPueblo>()},
    {"SetGeneracionAutomatica", Libre<&peticiones_script::SetGeneracionAutomatica>()},
    {"SetObjetivoTropasGeneradas", Libre<&peticiones_script::SetObjetivoTropasGeneradas>()},
    {"SetEntrenamientoPueblo", Libre<&peticiones_script::SetEntrenamientoPueblo>()},
    {"SetPeticionRecursiva", Libre<&peticiones_script::SetPeticionRecursiva>()},

    // ---- AI objectives (13) ----
    {"CrearObjetivo", Libre<&objetivos_ia_script::CrearObjetivo>()},
    {"AnyadirObjetivo", Libre<&objetivos_ia_script::AnyadirObjetivo>()},
    {"AnyadirTropaAObjetivo", Libre<&objetivos_ia_script::AnyadirTropaAObjetivo>()},
    {"AnyadirGrupoAObjetivo", Libre<&objetivos_ia_script::AnyadirGrupoAObjetivo>()},
    {"ProhibirObjetivo", Libre<&objetivos_ia_script::ProhibirObjetivo>()},
    {"SetParamObjetivo", Libre<&objetivos_ia_script::SetParamObjetivo>()},
    {"ObjetivoGetParamBOOL", Libre<&objetivos_ia_script::ObjetivoGetParamBOOL>()},
    {"AnyadirTropasCivilizacionAObjetivo", Libre<&objetivos_ia_script::AnyadirTropasCivilizacionAObjetivo>()},
    {"DarObjetivo2CPU", Libre<&objetivos_ia_script::DarObjetivo2CPU>()},
    {"ObjetivoGetParamFLOAT", Libre<&objetivos_ia_script::ObjetivoGetParamFLOAT>()},
    {"CambiarObjetivo", Libre<&objetivos_ia_script::CambiarObjetivo>()},
    {"HuirAPuebloAliadoMasCercano", Libre<&objetivos_ia_script::HuirAPuebloAliadoMasCercano>()},
    {"ObjetivoGetParamHANDLE", Libre<&objetivos_ia_script::ObjetivoGetParamHANDLE>()},

    // ---- Entities, bridges and AI strategies (24) ----
    {"AsignarEstrategia", Libre<&entes_script::AsignarEstrategia>()},
    {"CrearEstrategiaDefensiva", Libre<&entes_script::CrearEstrategiaDefensiva>()},
    {"LanzarAtaqueDebil", Libre<&entes_script::LanzarAtaqueDebil>()},
    {"StartEstrategia", Libre<&entes_script::StartEstrategia>()},
    {"LanzarAtaque", Libre<&entes_script::LanzarAtaque>()},
    {"CrearEstrategiaEscaramuza", Libre<&entes_script::CrearEstrategiaEscaramuza>()},
    {"PonerDuenyoFortaleza", Libre<&entes_script::PonerDuenyoFortaleza>()},
    {"PonerVidaEnte", Libre<&entes_script::PonerVidaEnte>()},
    {"CrearEstrategiaFendri", Libre<&entes_script::CrearEstrategiaFendri>()},
    {"CrearEstrategiaBrovin", Libre<&entes_script::CrearEstrategiaBrovin>()},
    {"CrearEstrategiaDulmar", Libre<&entes_script::CrearEstrategiaDulmar>()},
    {"CrearEstrategiaScript", Libre<&entes_script::CrearEstrategiaScript>()},
    {"CrearEstrategia", Libre<&entes_script::CrearEstrategia>()},
    {"SetValue", Libre<&entes_script::SetValue>()},
    {"ResetGruposTropasAEntrenar", Libre<&entes_script::ResetGruposTropasAEntrenar>()},
    {"EjecutarPlanificador", Libre<&entes_script::EjecutarPlanificador>()},
    {"EstaEnteVivo", Libre<&entes_script::EstaEnteVivo>()},
    {"DestruirEnte", Libre<&entes_script::DestruirEnte>()},
    {"CrearEstrategiaPlayer", Libre<&entes_script::CrearEstrategiaPlayer>()},
    {"SetParamEstrategia", Libre<&entes_script::SetParamEstrategia>()},
    {"EstaConstruyendoPuente", Libre<&entes_script::EstaConstruyendoPuente>()},
    {"EstaPuenteConstruido", Libre<&entes_script::EstaPuenteConstruido>()},
    {"PonerSecuenciaEnte", Libre<&entes_script::PonerSecuenciaEnte>()},
    {"PonerGeometriaEnte", Libre<&entes_script::PonerGeometriaEnte>()},

    // ---- AI tactics, troop orders and routes (26) ----
    {"AnyadirTropaATactica", Libre<&tacticas_script::AnyadirTropaATactica>()},
    {"AnyadirTropasCivilizacionATactica", Libre<&tacticas_script::AnyadirTropasCivilizacionATactica>()},
    {"AnyadirTactica", Libre<&tacticas_script::AnyadirTactica>()},
    {"AnyadirGrupoTropasACivilizacion", Libre<&tacticas_script::AnyadirGrupoTropasACivilizacion>()},
    {"TropaIrAPunto", Libre<&tacticas_script::TropaIrAPunto>()},
    {"TropaActivarIA", Libre<&tacticas_script::TropaActivarIA>()},
    {"TropaSigueRutaPredefinida", Libre<&tacticas_script::TropaSigueRutaPredefinida>()},
    {"TropaAbortaRutaPredefinida", Libre<&tacticas_script::TropaAbortaRutaPredefinida>()},
    {"TropaMueveAPuntoPorRutaPredefinida_Conjunto", Libre<&tacticas_script::TropaMueveAPuntoPorRutaPredefinida_Conjunto>()},
    {"TropaMueveAPuntoPorRutaPredefinida_Distancia", Libre<&tacticas_script::TropaMueveAPuntoPorRutaPredefinida_Distancia>()},
    {"CrearTactica", Libre<&tacticas_script::CrearTactica>()},
    {"AnyadirGrupoATactica", Libre<&tacticas_script::AnyadirGrupoATactica>()},
    {"InteractuarTropaConEnte", Libre<&tacticas_script::InteractuarTropaConEnte>()},
    {"SetMoverFisicoTropa", Libre<&tacticas_script::SetMoverFisicoTropa>()},
    {"SetMoverFisicoGrupoTropas", Libre<&tacticas_script::SetMoverFisicoGrupoTropas>()},
    {"AtacarEnemigosEnZona", Libre<&tacticas_script::AtacarEnemigosEnZona>()},
    {"SetHabilidadAutomatica", Libre<&tacticas_script::SetHabilidadAutomatica>()},
    {"SetActitudAgresiva", Libre<&tacticas_script::SetActitudAgresiva>()},
    {"SetActitudAgresivaGrupo", Libre<&tacticas_script::SetActitudAgresivaGrupo>()},
    {"ConstruirGuarnicion", Libre<&tacticas_script::ConstruirGuarnicion>()},
    {"TacticaGetParamBOOL", Libre<&tacticas_script::TacticaGetParamBOOL>()},
    {"SetParamTactica", Libre<&tacticas_script::SetParamTactica>()},
    {"GrupoTropasSeguirRutaPredefinida", Libre<&tacticas_script::GrupoTropasSeguirRutaPredefinida>()},
    {"AtacarEnte", Libre<&tacticas_script::AtacarEnte>()},
    {"OrdenarTropaMantenerPosicion", Libre<&tacticas_script::OrdenarTropaMantenerPosicion>()},
    {"QuitarEfectosHabilidades", Libre<&tacticas_script::QuitarEfectosHabilidades>()},

    // ---- Troop queries and watch buffers (11) ----
    {"HaEntradoTropaEnZona", Libre<&tropas_script::HaEntradoTropaEnZona>()},
    {"EstaTropaViva", Libre<&tropas_script::EstaTropaViva>()},
    {"TropaRecibeDanyo", Libre<&tropas_script::TropaRecibeDanyo>()},
    {"InitBufferVidaTropa", Libre<&tropas_script::InitBufferVidaTropa>()},
    {"TropaHaRecibidoDanyo", Libre<&tropas_script::TropaHaRecibidoDanyo>()},
    {"HayEnemigosEnRadioVision", Libre<&tropas_script::HayEnemigosEnRadioVision>()},
    {"HayEnemigosEnRadioVisionALaredonda", Libre<&tropas_script::HayEnemigosEnRadioVisionALaredonda>()},
    {"HaRecibidoAvisoAtaque", Libre<&tropas_script::HaRecibidoAvisoAtaque>()},
    {"InitBufferIdUnidad", Libre<&tropas_script::InitBufferIdUnidad>()},
    {"EstaUnidadViva", Libre<&tropas_script::EstaUnidadViva>()},
    {"TropaEstaEnCivilizacion", Libre<&tropas_script::TropaEstaEnCivilizacion>()},

    // ---- Interface and game flow (6) ----
    {"ActivarCinemascope", Libre<&interfaz_script::ActivarCinemascope>()},
    {"ActivarPresentacion", Libre<&interfaz_script::ActivarPresentacion>()},
    {"BloquearInterfaz", Libre<&interfaz_script::BloquearInterfaz>()},
    {"OcultarInterfaz", Libre<&interfaz_script::OcultarInterfaz>()},
    {"BloquearComportamientos", Libre<&interfaz_script::BloquearComportamientos>()},
    {"PararLogica", Libre<&interfaz_script::PararLogica>()},

    // ---- Tutorial panel and bool handles (11) ----
    {"CrearPanelTutorial", Libre<&tutorial_script::CrearPanelTutorial>()},
    {"DestruirPanelTutorial", Libre<&tutorial_script::DestruirPanelTutorial>()},
    {"OcultarPanelTutorial", Libre<&tutorial_script::OcultarPanelTutorial>()},
    {"IntroducirPasoTutorial", Libre<&tutorial_script::IntroducirPasoTutorial>()},
    {"IntroducirTip", Libre<&tutorial_script::IntroducirTip>()},
    {"SeleccionarTip", Libre<&tutorial_script::SeleccionarTip>()},
    {"AvanzarPasoTutorial", Libre<&tutorial_script::AvanzarPasoTutorial>()},
    {"ActivarHandleBool", Libre<&tutorial_script::ActivarHandleBool>()},
    {"DesactivarHandleBool", Libre<&tutorial_script::DesactivarHandleBool>()},
    {"QuitarVigilanciaHandleBool", Libre<&tutorial_script::QuitarVigilanciaHandleBool>()},
    {"PonerHandleBoolACamara", Libre<&tutorial_script::PonerHandleBoolACamara>()},

    // ---- Order and interface watchers (27) ----
    {"VigilarOrdenConstruirGuarnicion", Libre<&vig::Vigilar<VIGILAR_GUARNICION>>()},
    {"VigilarOrdenMover", Libre<&vig::Vigilar<VIGILAR_MOVER>>()},
    {"VigilarOrdenMoverActitud", Libre<&vig::Vigilar<VIGILAR_MOVER_ACTITUD>>()},
    {"VigilarOrdenMoverOrientar", Libre<&vig::Vigilar<VIGILAR_MOVER_ORIENTAR>>()},
    {"VigilarOrdenAtacar", Libre<&vig::Vigilar<VIGILAR_ATACAR>>()},
    {"VigilarOrdenOrientar", Libre<&vig::Vigilar<VIGILAR_ORIENTAR>>()},
    {"VigilarOrdenTransformarALigera", Libre<&vig::Vigilar<VIGILAR_LIGERA>>()},
    {"VigilarOrdenTransformarACenturion", Libre<&vig::Vigilar<VIGILAR_CENTURION>>()},
    {"VigilarOrdenHoldPosition", Libre<&vig::Vigilar<VIGILAR_MANTENER>>()},
    {"VigilarOrdenMoverLibremente", Libre<&vig::Vigilar<VIGILAR_LIBRE>>()},
    {"VigilarOrdenActitudDefensiva", Libre<&vig::Vigilar<VIGILAR_DEFENSIVA>>()},
    {"VigilarOrdenActitudOfensiva", Libre<&vig::Vigilar<VIGILAR_OFENSIVA>>()},
    {"VigilarOrdenProtegerZona", Libre<&vig::Vigilar<VIGILAR_PROTEGER_ZONA>>()},
    {"VigilarOrdenProtegerTropa", Libre<&vig::Vigilar<VIGILAR_PROTEGER_TROPA>>()},
    {"VigilarOrdenUnir", Libre<&vig::Vigilar<VIGILAR_UNIR>>()},
    {"VigilarOrdenDistribuir", Libre<&vig::Vigilar<VIGILAR_DISTRIBUIR>>()},
    {"VigilarOrdenRomper", Libre<&vig::Vigilar<VIGILAR_ROMPER>>()},
    {"VigilarOrdenCorrer", Libre<&vig::Vigilar<VIGILAR_CORRER>>()},
    {"VigilarOrdenHabilidadEspecial", Libre<&vig::Vigilar<VIGILAR_HABILIDAD, vig::FILTRO_HABILIDAD>>()},
    {"VigilarOrdenCurarTropa", Libre<&vig::Vigilar<VIGILAR_CURAR>>()},
    {"VigilarInterfazSeleccion", Libre<&vig::Vigilar<VIGILAR_SELECCION>>()},
    {"VigilarInterfazCajaSeleccion", Libre<&vig::Vigilar<VIGILAR_CAJA>>()},
    {"VigilarSeleccionarGrupo", Libre<&vig::Vigilar<VIGILAR_RECUPERAR_GRUPO>>()},
    {"VigilarCrearGrupo", Libre<&vig::Vigilar<VIGILAR_ASIGNAR_GRUPO>>()},
    {"VigilarConstruccionAcabada", Libre<&vig::Vigilar<VIGILAR_CONSTRUCCION, vig::FILTRO_ESTRUCTURA>>()},
    {"VigilarConstruccionMaquinaAcabada", Libre<&vig::Vigilar<VIGILAR_CONSTRUCCION>>()},
    {"VigilarEntrenamientoAcabado", Libre<&vig::Vigilar<VIGILAR_ENTRENAMIENTO>>()},

    // ---- Order restrictions (6) ----
    {"IntroducirRestriccionUnidad", Libre<&restricciones_script::IntroducirRestriccionUnidad>()},
    {"IntroducirRestriccionEstructura", Libre<&restricciones_script::IntroducirRestriccionEstructura>()},
    {"IntroducirRestriccionHabilidad", Libre<&restricciones_script::IntroducirRestriccionHabilidad>()},
    {"QuitarRestriccionUnidad", Libre<&restricciones_script::QuitarRestriccionUnidad>()},
    {"QuitarRestriccionEstructura", Libre<&restricciones_script::QuitarRestriccionEstructura>()},
    {"QuitarRestriccionHabilidad", Libre<&restricciones_script::QuitarRestriccionHabilidad>()},

    // ---- Zones (12) ----
    {"HaEntradoCivilizacion", Libre<&zonas_script::HaEntradoCivilizacion>()},
    {"HaSalidoCivilizacion", Libre<&zonas_script::HaSalidoCivilizacion>()},
    {"CrearZonaRectangular", Libre<&zonas_script::CrearZonaRectangular>()},
    {"CrearZonaEliptica", Libre<&zonas_script::CrearZonaEliptica>()},
    {"CrearZonaPoligonal", Libre<&zonas_script::CrearZonaPoligonal>()},
    {"DarZonaPorNombre", Libre<&zonas_script::DarZonaPorNombre>()},
    {"HaEntradoCivilizacionPorNombre", Libre<&zonas_script::HaEntradoCivilizacionPorNombre>()},
    {"HanEntradoCivilizacionesEnZona", Libre<&zonas_script::HanEntradoCivilizacionesEnZona>()},
    {"DarPorcentajeTropasEnZona", Libre<&zonas_script::DarPorcentajeTropasEnZona>()},
    {"EstaUnidadEnZona", Libre<&zonas_script::EstaUnidadEnZona>()},
    {"DarNumUnidadesEnZona", Libre<&zonas_script::DarNumUnidadesEnZona>()},
    {"HayTipoUnidadEnZona", Libre<&zonas_script::HayTipoUnidadEnZona>()},

    // ---- Civilizations and alliances (20) ----
    {"CrearCivilizacion", Libre<&civilizaciones_script::CrearCivilizacion>()},
    {"NeutralizarCivilizacion", Libre<&civilizaciones_script::NeutralizarCivilizacion>()},
    {"DarCivilizacion", Libre<&civilizaciones_script::DarCivilizacion>()},
    {"AvisoCivilizacion", Libre<&civilizaciones_script::AvisoCivilizacion>()},
    {"EstaPuebloConquistado", Libre<&civilizaciones_script::EstaPuebloConquistado>()},
    {"CrearAlianzaPorNombre", Libre<&civilizaciones_script::CrearAlianzaPorNombre>()},
    {"RomperAlianzaPorNombre", Libre<&civilizaciones_script::RomperAlianzaPorNombre>()},
    {"CambiarBando", Libre<&civilizaciones_script::CambiarBando>()},
    {"CivilizacionSetMantenerPosicion", Libre<&civilizaciones_script::CivilizacionSetMantenerPosicion>()},
    {"CambiarBandoPorGrupo", Libre<&civilizaciones_script::CambiarBandoPorGrupo>()},
    {"MaxTropasCiv", Libre<&civilizaciones_script::MaxTropasCiv>()},
    {"EstanAliadas", Libre<&civilizaciones_script::EstanAliadas>()},
    {"DarPotenciaCivilizacion", Libre<&civilizaciones_script::DarPotenciaCivilizacion>()},
    {"CivilizacionEstaKO", Libre<&civilizaciones_script::CivilizacionEstaKO>()},
    {"VisibleTropaDeOtraCiv", Libre<&civilizaciones_script::VisibleTropaDeOtraCiv>()},
    {"ReclutarTropasVisibles", Libre<&civilizaciones_script::ReclutarTropasVisibles>()},
    {"ReclutarTropasCerca", Libre<&civilizaciones_script::ReclutarTropasCerca>()},
    {"TodosAlAtaque", Libre<&civilizaciones_script::TodosAlAtaque>()},
    {"CambiarBandoEstructura", Libre<&civilizaciones_script::CambiarBandoEstructura>()},
    {"CambiarBandoFortaleza", Libre<&civilizaciones_script::CambiarBandoFortaleza>()},

    // ---- Mission objectives list (7) ----
    {"AgregarObjetivoMision", Miembro(&CEntornoScriptJuego::AgregarObjetivoMision)},
    {"EliminarObjetivoMision", Miembro(&CEntornoScriptJuego::EliminarObjetivoMision)},
    {"ObjetivosMisionCambiados", Miembro(&CEntornoScriptJuego::ObjetivosMisionCambiados)},
    {"IndicarObjetivoCumplido", Miembro(&CEntornoScriptJuego::IndicarObjetivoCumplido)},
    {"IndicarObjetivoPendiente", Miembro(&CEntornoScriptJuego::IndicarObjetivoPendiente)},
    {"IndicarObjetivoFracasado", Miembro(&CEntornoScriptJuego::IndicarObjetivoFracasado)},
    {"HayObjetivosPendientes", Miembro(&CEntornoScriptJuego::HayObjetivosPendientes)},
};

// Ties the number of rows to the constant that other code can use as the table's length. The
// blocks add up to 244 rows, so adding or removing one without changing kNumFuncionesJuego stops
// the build. Only the count is checked: a repeated name or a name paired with the wrong handler
// still compiles, so each new row has to be compared by eye, and the number in its block's heading
// updated by hand.
static_assert(sizeof(kFilas) / sizeof(kFilas[0]) == kNumFuncionesJuego);

}  // namespace

// Returns a pointer to the first row, which loses the array's length. No closing row marks the
// end, so a caller has to stop after kNumFuncionesJuego rows. The table has static storage: it
// stays valid for the whole run, is read-only and must not be freed.
const TFilaFuncionScript* DarTablaFuncionesScript() {
    return kFilas;
}
