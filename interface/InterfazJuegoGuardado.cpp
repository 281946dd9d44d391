// The interface's block of a saved game. One pass serves both directions: each step hands its
// values to the archive, which writes them or reads them back. A saved game is outside input, so
// reading never trusts it: counts are checked against the bytes left, texts are cut to their
// buffers, and whatever the interface's lists point at is read aside and put in place only once
// it is whole, so a load that stops half-way leaves no entry pointing at a missing record.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/Archivo.h"
#include "frontend/Configuracion.h"
#include "gui/ControlGUI.h"
#include "interface/BotonGrupoSeleccion.h"
#include "interface/BuscarHandleBool.h"
#include "interface/Camara.h"
#include "interface/EscenaInterfaz.h"
#include "interface/InterfazJuego.h"
#include "interface/PanelTutorial.h"
#include "interface/PantallaOrdenes.h"
#include "script/EntornoScriptJuego.h"
#include "troops/Civilizacion.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// A reference the saver does not hold in its list: written as absent, and the save fails.
constexpr int32_t kRefDesconocida = -2;
// The private recipient's name is read back into this many characters, its terminator included.
constexpr int kTamNombreDestinatario = 256;
// The least bytes a record of the reference list takes.
constexpr int64_t kBytesRef = 8;
constexpr int64_t kBytesId = 4;

// The interface's reference lists: those it marks, the selection, the selection set aside, the
// troops, and the selection before the last.
constexpr size_t kNumListas = 5;

}  // namespace

// The block's steps over one interface and one archive. The references travel as values and
// indices into the stored reference list, so that a load builds them apart from the live ones.
struct TGuardadoInterfaz {
    using TRestriccion = CInterfazJuego::TRestriccionHabilidad;
    using TListaRefs = std::vector<TRefEnte*> CInterfazJuego::*;
    // The reference lists in the order they are stored.
    static constexpr TListaRefs kListas[kNumListas] = {
        &CInterfazJuego::entesConMarcador, &CInterfazJuego::seleccion,
        &CInterfazJuego::seleccionGuardada, &CInterfazJuego::refsTropas,
        &CInterfazJuego::seleccionAnterior};

    CInterfazJuego& ij;
    CArchivo* archivo;
    CContextoSerializacion* contexto;
    std::vector<TRefEnte> refs;
    std::vector<int32_t> listas[kNumListas];
    int32_t activa = -1;

    bool Escribiendo() const { return archivo->Escribiendo(); }
    bool Marca() { return SaltarBloqueArchivo(archivo) == 0; }
    bool Entero(int32_t* valor) { return archivo->SerializarEntero32(valor) == 0; }
    bool Bool(bool* valor) { return archivo->SerializarBool(valor) == 0; }

    // A count: written, or read and checked against the bytes left at minimo bytes an entry.
    bool Cuenta(int32_t* cuenta, int64_t minimo) {
        return Entero(cuenta) && (Escribiendo() || CuentaLegible(archivo, *cuenta, minimo));
    }

    // A count, then per entry a presence byte and the entry. Reading appends the entries to
    // leidos, each made as the entry type makes it; an absent one is left out, or with
    // conservarHuecos kept in its place as made.
    template <class T, class FPasar>
    bool Secuencia(std::vector<T>& propios, std::vector<T>* leidos, FPasar pasar,
                   bool conservarHuecos = false) {
        int32_t cuenta = int32_t(propios.size());
        if (!Cuenta(&cuenta, 1)) return false;
        for (int32_t i = 0; i < cuenta; i++) {
            bool presente = true;
            if (!Bool(&presente)) return false;
            if (!presente) {
                if (conservarHuecos) leidos->emplace_back();
                continue;
            }
            if (!pasar(Escribiendo() ? propios[size_t(i)] : leidos->emplace_back())) return false;
        }
        return true;
    }

    // --- the steps, in the order of the block ---

    bool Tutorial() {
        contexto->PonerMundo(ij.DarMundo());
        return ij.datosTutorial.Serializar(archivo, contexto) == 0 &&
               ij.datosConsejos.Serializar(archivo, contexto) == 0;
    }

    bool Avisos() {
        contexto->PonerContenedor(&ij);
        std::vector<std::unique_ptr<TAviso>> leidos;
        const bool ok = Secuencia(ij.avisos, &leidos, [&](std::unique_ptr<TAviso>& aviso) {
            if (aviso == nullptr) aviso = std::make_unique<TAviso>();
            return aviso->Serializar(archivo) == 0;
        });
        if (!ok || Escribiendo()) return ok;
        ij.avisos = std::move(leidos);
        for (const auto& aviso : ij.avisos) ij.CargarModeloAviso(aviso.get());
        return true;
    }

    bool Grupo(std::vector<int32_t>& ids) {
        int32_t cuenta = int32_t(ids.size());
        if (!Marca() || !Cuenta(&cuenta, kBytesId)) return false;
        ids.resize(size_t(cuenta));
        return std::all_of(ids.begin(), ids.end(), [&](int32_t& id) { return Entero(&id); }) &&
               Marca();
    }

    // A group keeps its number: an absent one loads empty. The player's groups are always there,
    // however few the block held.
    bool Grupos() {
        std::vector<std::vector<int32_t>> leidos;
        const bool ok =
            Secuencia(ij.grupos, &leidos, [&](auto& ids) { return Grupo(ids); }, true);
        if (!ok || Escribiendo()) return ok;
        leidos.resize(std::max(leidos.size(), size_t(CInterfazJuego::kNumGrupos)));
        ij.grupos = std::move(leidos);
        ij.gruposResaltados.assign(ij.grupos.size(), false);
        return true;
    }

    // Loading comes after the world's, which has freed the civilization shown before.
    bool Civilizacion() {
        bool presente = Escribiendo() && ij.civilizacionMostrada != nullptr;
        int32_t indice = presente ? ij.civilizacionMostrada->DarIndice() : -1;
        if (!Bool(&presente) || (presente && !Entero(&indice))) return false;
        if (Escribiendo()) return true;
        CMundo* mundo = contexto->DarMundo();
        CCivilizacion* leida = presente && mundo ? mundo->BuscarCivilizacion(indice) : nullptr;
        if (presente && leida == nullptr) return false;
        ij.civilizacionMostrada = leida;
        ReconstruirPantallas();
        return true;
    }

    // The interface screen and its panels again, around what has been read so far.
    void ReconstruirPantallas() {
        static_cast<void>(ij.CrearPantallaInterfaz());
        ij.ActualizarPanelOrdenes();
        ij.flags |= IJ_REHACER_INFO;
        // A load starts the game mode without panels; the saved game's bar and heroes come back
        // with it, as the profile shows them.
        ij.ActualizarGruposHeroe(DarConfiguracion()->GROUP_BAR, false);
        ij.MostrarBarraGrupos(true);
        for (CControlGUI* boton : ij.botonesGrupo) {
            if (auto* grupo = dynamic_cast<CBotonGrupoSeleccion*>(boton)) grupo->MarcarCambio();
        }
    }

    bool Referencias() {
        if (Escribiendo()) TomarReferencias();
        int32_t cuenta = int32_t(refs.size());
        if (!Cuenta(&cuenta, kBytesRef)) return false;
        refs.resize(size_t(cuenta));
        return std::all_of(refs.begin(), refs.end(), [&](TRefEnte& ref) {
            return Marca() && Entero(&ref.id) && Entero(&ref.tipo) && Marca();
        });
    }

    // The interface's references as values, and its lists and active reference as indices.
    void TomarReferencias() {
        std::unordered_map<const TRefEnte*, int32_t> indices;
        for (const auto& ref : ij.refsEntes) {
            indices.emplace(ref.get(), int32_t(refs.size()));
            refs.push_back(*ref);
        }
        const auto indice = [&](const TRefEnte* ref) {
            if (ref == nullptr) return -1;
            const auto hallado = indices.find(ref);
            return hallado != indices.end() ? hallado->second : kRefDesconocida;
        };
        for (size_t i = 0; i < kNumListas; i++) {
            const std::vector<TRefEnte*>& lista = ij.*kListas[i];
            std::transform(lista.begin(), lista.end(), std::back_inserter(listas[i]), indice);
        }
        activa = indice(ij.refActiva);
    }

    // A presence byte and the index. Writing one the list lacks fails; reading one past it too.
    bool Referencia(int32_t* indice) {
        bool presente = *indice >= 0;
        if (!Bool(&presente)) return false;
        if (!presente) {
            if (Escribiendo()) return *indice != kRefDesconocida;
            *indice = -1;
            return true;
        }
        return Entero(indice) && (Escribiendo() || (*indice >= 0 && *indice < int32_t(refs.size())));
    }

    bool Lista(std::vector<int32_t>* indices) {
        int32_t cuenta = int32_t(indices->size());
        if (!Cuenta(&cuenta, 1)) return false;
        indices->resize(size_t(cuenta));
        return std::all_of(indices->begin(), indices->end(),
                           [&](int32_t& indice) { return Referencia(&indice); });
    }

    bool Listas() { return Lista(&listas[0]) && Lista(&listas[1]) && Lista(&listas[2]); }
    bool RefsTropas() { return Lista(&listas[3]); }
    bool SeleccionAnterior() { return Lista(&listas[4]); }

    bool RefActiva() {
        if (!Referencia(&activa)) return false;
        if (!Escribiendo()) PonerReferencias();
        return true;
    }

    // The read references replace the interface's. A record that stays keeps its address, which
    // the soldiers hold as their markers' handles.
    void PonerReferencias() {
        std::vector<std::unique_ptr<TRefEnte>> nuevas;
        for (const TRefEnte& valor : refs) {
            const auto vieja = std::find_if(ij.refsEntes.begin(), ij.refsEntes.end(),
                                            [&](const auto& ref) { return ref && *ref == valor; });
            nuevas.push_back(vieja != ij.refsEntes.end() ? std::move(*vieja)
                                                         : std::make_unique<TRefEnte>(valor));
        }
        const auto puntero = [&](int32_t indice) {
            return indice >= 0 ? nuevas[size_t(indice)].get() : nullptr;
        };
        for (size_t i = 0; i < kNumListas; i++) {
            std::vector<TRefEnte*>& lista = ij.*kListas[i];
            lista.clear();
            for (const int32_t indice : listas[i]) {
                if (indice >= 0) lista.push_back(puntero(indice));
            }
        }
        ij.refActiva = puntero(activa);
        ij.refsEntes = std::move(nuevas);
    }

    bool Restriccion(TRestriccion& registro) {
        int resultado = SaltarBloqueArchivo(archivo);
        SerializarNombreHabilidad(archivo, contexto, &resultado, &registro.nombre);
        return resultado == 0 && archivo->SerializarBytes(&registro.usable, 1, 1) == 0 &&
               archivo->SerializarBytes(&registro.noUsable, 1, 1) == 0 &&
               archivo->SerializarBytes(&registro.marcaActivacion, 1, 1) == 0 &&
               Entero(&registro.idTropa) && Marca();
    }

    bool Restricciones() {
        std::vector<TRestriccion> leidas;
        const bool ok = Secuencia(ij.restriccionesHabilidad, &leidas,
                                  [&](TRestriccion& registro) { return Restriccion(registro); });
        if (ok && !Escribiendo()) ij.restriccionesHabilidad = std::move(leidas);
        return ok;
    }

    // The handle Escape sets, by its number; one the script does not hold fails the load.
    bool Escape() {
        bool presente = ij.semaforoEscape >= 0;
        int32_t numero = ij.semaforoEscape;
        if (!Bool(&presente) || (presente && !Entero(&numero))) return false;
        if (Escribiendo()) return true;
        const CEntornoScript* entorno =
            contexto->TieneEntornoScript() ? contexto->DarEntornoScript() : nullptr;
        if (presente && BuscarHandleBool(entorno, contexto->DarMundo(), numero) == nullptr) {
            return false;
        }
        ij.semaforoEscape = presente ? numero : -1;
        return true;
    }

    bool PanelTutorial() {
        const CPanelTutorial* panel = ij.DarPanelTutorialGUI();
        bool existe = panel != nullptr;
        bool oculto = existe && panel->TieneFlags(F_HIDDEN);
        if (!Bool(&existe) || (existe && !Bool(&oculto))) return false;
        if (Escribiendo()) return true;
        ij.DestruirPanelTutorial();
        if (existe) ij.CrearPanelTutorialEn(oculto);
        RehacerPaneles();
        return true;
    }

    // The panels follow the loaded selection at the next frame; the orders screen's training
    // tab and empty pages follow it now.
    void RehacerPaneles() {
        ij.flags |= IJ_REHACER_ORDENES | IJ_REHACER_INFO;
        CPantallaOrdenes* ordenes = ij.DarPanelOrdenes();
        if (ij.seleccion.empty() || ordenes == nullptr) return;
        ordenes->PonerTooltipPestanyaEntrenar(ij.TodasConCenturion());
        ordenes->MostrarVacio(ij.EsPuebloUnico(), -1);
    }

    bool Camara() { return ij.camara != nullptr && ij.camara->Serializar(archivo, contexto) == 0; }
    bool Vigilancias() { return ij.vigilancias.Serializar(archivo, contexto) == 0; }

    // Without a cut-scene side an idle pair is written, and a read one is dropped.
    bool Espera() {
        CEsperaSecuencia propia;
        CEsperaSecuencia* espera = ij.escena != nullptr ? &ij.escena->DarEspera() : &propia;
        return Marca() && espera->Serializar(archivo, contexto) == 0 && Marca();
    }

    bool Locuciones() {
        CColaLocuciones propia;
        CColaLocuciones* cola = ij.escena != nullptr ? &ij.escena->DarLocuciones() : &propia;
        return cola->Serializar(archivo, contexto) == 0;
    }

    bool Version() { return archivo->SerializarMarca() == 0; }

    // The interface keeps no camera clocks of its own: their two places hold 0, as does the
    // reserved one.
    bool Ticks() {
        int32_t valores[] = {int32_t(ij.tick), 0, 0, int32_t(ij.tickBotonCentral), 0,
                             ij.cuentaSeleccionUnica};
        if (!std::all_of(std::begin(valores), std::end(valores),
                         [&](int32_t& valor) { return Entero(&valor); })) {
            return false;
        }
        if (!Escribiendo()) {
            ij.tick = uint32_t(valores[0]);
            ij.tickBotonCentral = uint32_t(valores[3]);
            ij.cuentaSeleccionUnica = valores[5];
        }
        return true;
    }

    bool AvisoActual() {
        int32_t reservado = 0;
        return Entero(&ij.avisoActual) && Entero(&ij.tickAvisoActual) && Entero(&reservado);
    }

    // The camera scrolls by it: a value that is not a number is refused.
    bool Velocidad() {
        float velocidad = ij.velocidadDesplazamiento;
        if (archivo->SerializarFloat(&velocidad) != 0 || !std::isfinite(velocidad)) return false;
        ij.velocidadDesplazamiento = velocidad;
        return true;
    }

    bool Chat() {
        char16_t nombre[kTamNombreDestinatario] = {};
        std::copy_n(ij.nombreDestinatario.begin(),
                    std::min(ij.nombreDestinatario.size(), size_t(kTamNombreDestinatario - 1)),
                    nombre);
        int32_t actual = ij.destinatarioChat;
        int32_t defecto = ij.destinatarioAlternativo;
        if (!Marca() || !Entero(&actual) || !Entero(&defecto) || !Marca() ||
            archivo->SerializarTextoAncho(nombre, kTamNombreDestinatario) != 0 || !Marca() ||
            !Marca()) {
            return false;
        }
        if (Escribiendo()) return true;
        ij.destinatarioChat = actual;
        ij.destinatarioAlternativo = defecto;
        ij.nombreDestinatario = nombre;
        return true;
    }

    // The camera may jump to it: a point that is not a number is refused.
    bool PuntoAviso() {
        TVector2D punto = ij.puntoUltimoAviso;
        if (archivo->SerializarVector2(&punto) != 0 || !std::isfinite(punto.x) ||
            !std::isfinite(punto.z)) {
            return false;
        }
        ij.puntoUltimoAviso = punto;
        if (!Escribiendo()) TerminarCarga();
        return true;
    }

    // What a loaded game shows from its first frame.
    void TerminarCarga() {
        const CConfiguracion* configuracion = DarConfiguracion();
        ij.MostrarBarraGrupos(true);
        if (!configuracion->SHOW_XTRA_INFO || !configuracion->GROUP_BAR) {
            ij.MostrarPanelXtraInfo(true);
        }
        CMundo* mundo = contexto->DarMundo();
        if (ij.camara != nullptr && mundo != nullptr) ij.camara->PonerMapa(&mundo->DarMapa());
        ij.RefrescarSeleccion();
        ij.puntoPrevio[0] = ij.puntoPrevio[1] = -1.0f;
        ij.rumboPrevio = 0.0f;
        ij.tickPrevio = 0;
    }

    int Ejecutar() {
        using FPaso = bool (TGuardadoInterfaz::*)();
        struct TPaso {
            int32_t codigo;
            FPaso hacer;
        };
        static constexpr TPaso kPasos[] = {
            {CInterfazJuego::GUARDADO_MARCA_INICIO, &TGuardadoInterfaz::Marca},
            {CInterfazJuego::GUARDADO_TUTORIAL, &TGuardadoInterfaz::Tutorial},
            {CInterfazJuego::GUARDADO_AVISOS, &TGuardadoInterfaz::Avisos},
            {CInterfazJuego::GUARDADO_GRUPOS, &TGuardadoInterfaz::Grupos},
            {CInterfazJuego::GUARDADO_CIVILIZACION, &TGuardadoInterfaz::Civilizacion},
            {CInterfazJuego::GUARDADO_REFERENCIAS, &TGuardadoInterfaz::Referencias},
            {CInterfazJuego::GUARDADO_LISTAS, &TGuardadoInterfaz::Listas},
            {CInterfazJuego::GUARDADO_REFS_TROPAS, &TGuardadoInterfaz::RefsTropas},
            {CInterfazJuego::GUARDADO_SELECCION_ANTERIOR, &TGuardadoInterfaz::SeleccionAnterior},
            {CInterfazJuego::GUARDADO_REF_ACTIVA, &TGuardadoInterfaz::RefActiva},
            {CInterfazJuego::GUARDADO_RESTRICCIONES, &TGuardadoInterfaz::Restricciones},
            {CInterfazJuego::GUARDADO_ESCAPE, &TGuardadoInterfaz::Escape},
            {CInterfazJuego::GUARDADO_PANEL_TUTORIAL, &TGuardadoInterfaz::PanelTutorial},
            {CInterfazJuego::GUARDADO_CAMARA, &TGuardadoInterfaz::Camara},
            {CInterfazJuego::GUARDADO_VIGILANCIAS, &TGuardadoInterfaz::Vigilancias},
            {CInterfazJuego::GUARDADO_ESPERA, &TGuardadoInterfaz::Espera},
            {CInterfazJuego::GUARDADO_LOCUCIONES, &TGuardadoInterfaz::Locuciones},
            {CInterfazJuego::GUARDADO_VERSION, &TGuardadoInterfaz::Version},
            {CInterfazJuego::GUARDADO_TICKS, &TGuardadoInterfaz::Ticks},
            {CInterfazJuego::GUARDADO_VERSION_AVISOS, &TGuardadoInterfaz::Version},
            {CInterfazJuego::GUARDADO_AVISO_ACTUAL, &TGuardadoInterfaz::AvisoActual},
            {CInterfazJuego::GUARDADO_VELOCIDAD, &TGuardadoInterfaz::Velocidad},
            {CInterfazJuego::GUARDADO_CHAT, &TGuardadoInterfaz::Chat},
            {CInterfazJuego::GUARDADO_PUNTO_AVISO, &TGuardadoInterfaz::PuntoAviso},
            {CInterfazJuego::GUARDADO_MARCA_FIN, &TGuardadoInterfaz::Marca},
        };
        for (const TPaso& paso : kPasos) {
            if (!(this->*paso.hacer)()) return paso.codigo;
        }
        return 0;
    }
};

int CInterfazJuego::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (archivo == nullptr || contexto == nullptr) return 1;
    TGuardadoInterfaz guardado{*this, archivo, contexto, {}, {}, -1};
    return guardado.Ejecutar();
}
