#pragma once
// The info panel ("PantallaInfo") of the interface screen: one troop icon per troop type of the
// selection, laid out in rows from the panel's left edge, the ability and order buttons of the
// single selected entity, and the info zone of that entity (its large icon, texts and the icons of
// what it carries or trains).
#include <cstdint>
#include <string>

#include "base/Lista.h"
#include "gui/VentanaGUI.h"

class CBotonOrden;
class CCivilizacion;
class CEstructura;
class CEstructuraEntrenamiento;
class CIconoTropa;
class CIconoZonaInfo;
class CMundo;
class COcupacion;
class CTropa;
struct TDefUnidad;

class CPantallaInfo : public CVentanaGUI {
public:
    static constexpr const char* kTipo = "PantallaInfo";
    // Ids of the panel's children: selection icons, the large info icon, content icons and the
    // info zone's texts.
    static constexpr int32_t kIdIconoSeleccion = 5;
    static constexpr int32_t kIdIconoInfo = 6;
    static constexpr int32_t kIdIconoContenido = 7;
    static constexpr int32_t kIdTextoInfo = 11;
    // Selection icons: from (0, 40), rows 37 pixels apart, 5 pixels between icons, two rows shown.
    static constexpr int32_t kYIconos = 40;
    static constexpr int32_t kPasoFila = 37;
    static constexpr int32_t kSeparacion = 5;
    static constexpr int32_t kFilasVisibles = 2;
    // Info buttons: 37 pixels apart at y = 77; beside the large icon at (69, 72) when one entity
    // is shown outside 640 x 480, 10 pixels lower when a level text is shown.
    static constexpr int32_t kPasoBotonInfo = 37;
    static constexpr int32_t kYBotonInfo = 77;
    static constexpr int32_t kXBotonInfoGrande = 69;
    static constexpr int32_t kYBotonInfoGrande = 72;
    static constexpr int32_t kBajadaNivel = 10;
    // The info zone's text lines, their slots and the large icon.
    static constexpr const char* kTextoNombre = "StaticInfoNombre";
    static constexpr const char* kTextoVida = "StaticInfoHitpoints";
    static constexpr const char* kTextoMana = "StaticInfoManaPopulation";
    static constexpr const char* kTextoEstado = "StaticInfoStatus";
    static constexpr const char* kTextoBajas = "StaticInfoKills";
    static constexpr const char* kTextoNivel = "StaticInfoLevel";
    static constexpr const char* kIconoGrande = "Icono";
    static constexpr int32_t kLineaNombre = 0;
    static constexpr int32_t kLineaEstado = 3;
    static constexpr int32_t kLineaBajas = 4;
    static constexpr int32_t kLineaNivel = 5;
    // Content icons of a list are keyed by this plus their position.
    static constexpr int32_t kBaseClaveIcono = 8192;

    CPantallaInfo() = default;
    ~CPantallaInfo() override;

    [[nodiscard]] int32_t Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                               uint32_t flags, const char* parametros) override;
    using CVentanaGUI::Init;
    void End() override;
    void Tick(uint32_t tiempo) override;
    void Actualizar(float factorTick, float factorPaso) override;
    bool MovimientoRaton(int32_t px, int32_t py, uint32_t botones, bool dentro) override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;

    // Clears the panel: no entity shown, the selection icons (or, without them, the info zone's
    // texts and icons) removed, every info button and content icon removed, no active button.
    void Limpiar();
    // Adds an entity of the selection (REF_SOLDADO its troop's type, REF_TROPA its own) to the
    // icon of its troop type, making that icon in sort order when it is new. 0, or 1 when the
    // entity is no troop or soldier of a troop, or out of memory.
    [[nodiscard]] int32_t AnyadirSeleccion(int32_t tipo, int32_t id);
    // Lays the selection icons out in rows from the last to the first; the third row on hides.
    void ColocarIconos();
    // How many rows the selection icons need at the panel's width.
    int32_t FilasNecesarias() const;
    // An order button of the single selected entity, in a row after the others; hidden when it
    // does not fit. Null when it cannot be made.
    CBotonOrden* AnyadirBotonInfo(int32_t codigo, int32_t celda, int32_t indiceEstilo,
                                  const char* nombre, const char16_t* tooltip, bool deshabilitado,
                                  bool botonDerecho, bool automatico);
    // The info button of the code and name (any name when null); null when there is none.
    CBotonOrden* BuscarBotonInfo(int32_t codigo, const char* nombre) const;
    // The icon asks to be drawn over its neighbours while its tooltip shows.
    void PedirIconoEncima(CIconoTropa* icono) { iconoPedido = icono; }
    void PonerBotonActivo(CBotonOrden* boton) { botonActivo = boton; }
    CBotonOrden* DarBotonActivo() const { return botonActivo; }

    // The info zone of one shown entity: its large icon, text lines and the icons of what it
    // holds. A troop (REF_SOLDADO: a soldier, whose troop is shown; REF_TROPA: a troop) or a
    // structure; anything else leaves the zone empty.
    void MostrarTropa(int32_t tipo, int32_t id);
    void MostrarEstructura(int32_t id);
    // The text lines of the shown entity, written again (each frame).
    void RefrescarTextos();
    // Content icons: the troops a carrier holds, a lone centurion's queue of unit types, a
    // training structure's queue (keys kBaseClaveIcono + position).
    void MostrarContenido(const COcupacion& ocupacion);
    void MostrarTiposUnidad(const CTropa& tropa);
    void MostrarCola(const CEstructuraEntrenamiento& estructura);
    // Content icon selection: the icon's key becomes the selected one (-1 when switched off).
    void SeleccionarIcono(CIconoTropa* icono, bool activar);
    void DeseleccionarIconos();
    // True, and the selection cleared, when the key is the selected one.
    bool OlvidarIconoSeleccionado(int32_t clave);
    // A removed key: the selection goes with it, and moves down when a smaller key went.
    void AjustarIconoSeleccionado(int32_t claveQuitada);
    int32_t DarIconoSeleccionado() const { return iconoSeleccionado; }
    // The content icon of the key; unless only finding, it takes the selection group and every
    // other icon of that group loses it. Null when no icon has the key.
    CIconoTropa* AsignarGrupoIcono(int32_t grupo, int32_t clave, bool soloBuscar);
    void BorrarGruposIconos();

    const CLista<CIconoTropa*>& DarIconosSeleccion() const { return iconosSeleccion; }
    const CLista<CBotonOrden*>& DarBotonesInfo() const { return botonesInfo; }
    const CLista<CIconoTropa*>& DarIconosContenido() const { return iconosContenido; }
    int32_t DarTipoMostrado() const { return tipoMostrado; }
    int32_t DarEnteMostrado() const { return enteMostrado; }
    CIconoTropa* DarIconoEncima() const { return iconoEncima; }

private:
    CMundo* DarMundo() const;
    // The troop type an entity of the selection stands for; null for anything else.
    const TDefUnidad* DefinicionDeSeleccion(int32_t tipo, int32_t id) const;
    CIconoTropa* BuscarIcono(const TDefUnidad* definicion) const;
    [[nodiscard]] CIconoTropa* CrearIcono(const TDefUnidad* definicion);
    bool PantallaPequenya() const;
    void QuitarInfoZona();
    void SoltarIconoEncima();
    // --- the info zone ---
    bool DepuracionVista(uint32_t bits) const;
    CCivilizacion* DarLocal() const;
    void CrearTexto(int32_t linea);
    void CrearTextosComunes();
    void PonerTextoZona(const char* nombre, const std::u16string& texto);
    // The large icon at (0, 40), 32 or 64 pixels by the window; false (the icon freed) when it
    // cannot start.
    bool CrearIconoGrande(CIconoZonaInfo* icono, int32_t indiceEstilo, int32_t celdaX,
                          int32_t celdaY, uint32_t flagsIcono, int32_t id);
    void CrearIconoTropa(const CTropa& tropa);
    void CrearIconosEspeciales(const CTropa& tropa);
    CIconoTropa* CrearIconoContenido(const TDefUnidad* definicion, int32_t px, int32_t py);
    // A content icon of a list's entry, keyed by its position; null without a type.
    CIconoTropa* CrearIconoLista(const TDefUnidad* definicion, int32_t posicion, int32_t px,
                                 int32_t py, int32_t grupo);
    void RefrescarTextosTropa(const CTropa& tropa);
    void RefrescarTextosEstructura(const CEstructura& estructura);
    static std::u16string NombreEstructura(const CEstructura& estructura);
    bool MuestraContenidoDe(const CEstructura& estructura) const;
    static bool Controlada(const CEstructura& estructura);
    static void QuitarGrupoIcono(CIconoTropa* icono);

    CLista<CIconoTropa*> iconosSeleccion;
    CLista<CBotonOrden*> botonesInfo;
    CLista<CIconoTropa*> iconosContenido;
    CIconoTropa* iconoEncima = nullptr;
    CControlGUI* iconoRestaurar = nullptr;  // the child that followed the raised icon
    CIconoTropa* iconoPedido = nullptr;
    CBotonOrden* botonActivo = nullptr;
    int32_t tipoMostrado = -1;
    int32_t enteMostrado = -1;
    int32_t iconoSeleccionado = -1;
};
