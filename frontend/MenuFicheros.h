#pragma once
// The browser of the files under "Savegame\" that every menu loading or saving a game or a
// recorded sequence shares: the files of one kind and the sub-folders, newest first; a preview of
// the selected file (its picture, mission, play time, date, time and players); a typed name made
// safe for a file name; and the load, save and delete with their confirmation popups. The
// subclasses say what a file's header is and what loading and saving do.
//
// Names and folders are bounded rather than cut: a name, folder or path that would not fit is
// refused, since a cut one could name another file.
#include <cstdint>

#include "base/ListadoFicheros.h"
#include "frontend/Configuracion.h"
#include "frontend/MenuVentana.h"
#include "orders/GrabadorReproductor.h"
#include "render/textures/ColeccionTexturas.h"
#include "render/textures/LectorImagenes.h"

class CMenuFicheros : public CMenuVentana {
public:
    // Mode bits.
    static constexpr uint32_t kModoPartidas = 0x1;     // saved games ".gam"
    static constexpr uint32_t kModoSecuencias = 0x2;   // sequences ".sec" (".zzs" with kModoZZS)
    static constexpr uint32_t kModoZZS = 0x4;          // ".zzs" sequences
    static constexpr uint32_t kModoGrabar = 0x8;       // save, else load
    static constexpr uint32_t kModoPendiente = 0x10;   // an operation is pending
    static constexpr uint32_t kModoDescripcion = 0x20;  // preview the mission's description
    // The popups' kinds.
    static constexpr int32_t kPopupConfirmar = 5;
    static constexpr int32_t kPopupError = 6;
    static constexpr int32_t kPopupBorrar = 7;
    static constexpr int kLongCarpeta = 256;
    static constexpr int kLongRutaPendiente = 251;
    // The top folder, relative to the data root; the browser never goes above it.
    static constexpr const char* kCarpetaRaiz = "Savegame\\";
    // Characters of the folder shown in "BarraPath".
    static constexpr int kLongTextoRuta = 37;

    // The picture a saved game ends with, 160 x 120 pixels of 32 bits, read as an image file:
    // the name of a ".zzs" reads its ".gam"; a file that cannot be opened, or whose picture is
    // not the one saved (a file cut short or changed), gives black.
    class CLectorMiniatura : public CLectorImagenes {
    public:
        [[nodiscard]] int DarInfo(const char* nombre, int32_t* ancho, int32_t* alto,
                                  int32_t* bits) override;
        [[nodiscard]] int Leer(const char* nombre, void* pixeles) override;
    };

    explicit CMenuFicheros(uint32_t modo) : modo(modo) {}
    ~CMenuFicheros() override;

    // The window, the files and folders of "Savegame\" listed (1 when they cannot be), the
    // picture collection on the display.
    [[nodiscard]] int32_t Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                               uint32_t flags, const char* parametros) override;
    using CVentanaGUI::Init;
    void End() override;
    // Shown: the settings' snapshot, the path, the list, the remembered file chosen; a save
    // gives the name box the focus.
    void Activar() override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    uint32_t DarModo() const { return modo; }
    const char* DarCarpeta() const { return carpeta; }
    const char* DarCarpetaAbsoluta() const { return carpetaAbsoluta; }
    const char* DarRutaPendiente() const { return rutaPendiente; }
    int32_t DarNumFicheros() const { return ficheros.DarNumElementos(); }
    int32_t DarNumCarpetas() const { return carpetas.DarNumElementos(); }
    // The extension of the mode's files, with its dot.
    const char* DarExtension() const;

    // A typed name made safe: trimmed, cut at "//", each of \ / : * ? " < > | . an underscore.
    // False for an empty result or a text longer than the pending path holds.
    static bool LimpiarNombre(const char16_t* texto, char* nombre, size_t tamano);
    // The path of a name: one with a drive or a leading "\" as it is, else the data root, the
    // folder and the name; the mode's extension in place of the name's own. False when it does
    // not fit in the pending path.
    bool RutaDeNombre(const char* nombre, char* ruta, size_t tamano) const;
    // Ticks of 1/15 s as "hh:mm:ss".
    static void FormatearTiempo(int32_t ticks, char* salida, size_t tamano);
    // The folder from its first "\" on, at most kLongTextoRuta characters, "..." ending a cut one.
    static void TextoRuta(const char* carpetaAbsoluta, char* salida, size_t tamano);

protected:
    // The header of a file; 0 when it was read.
    [[nodiscard]] virtual int32_t LeerCabecera(const char* fichero, TCabeceraPartida* cabecera);
    // The five operations on a path; 0 on success. The base can do none of them.
    [[nodiscard]] virtual int32_t CargarPartida(const char* ruta);
    [[nodiscard]] virtual int32_t GrabarPartida(const char* ruta);
    [[nodiscard]] virtual int32_t CargarSecuencia(const char* ruta);
    [[nodiscard]] virtual int32_t GrabarSecuencia(const char* ruta);

    // The recorder that reads the files' headers, bound to no world.
    CGrabadorReproductor& DarLectorCabeceras() { return lectorCabeceras; }
    // Tells the controller the menu is done, as its "Salir" would.
    void Cerrar();

    // The settings as they were when the menu was shown, for "Salir" and before a save; the
    // arrays the settings own now stay theirs.
    void RestaurarInstantanea() const;

private:
    bool EsGrabar() const { return (modo & kModoGrabar) != 0; }
    bool EsSecuencia() const { return (modo & (kModoSecuencias | kModoZZS)) != 0; }
    [[nodiscard]] int32_t Listar();
    void RellenarLista();
    void SeleccionarRecordado();
    void MostrarRuta() const;
    // The preview of a file; the header read's result.
    int32_t MostrarPrevia(const char* fichero);
    void MostrarImagen(const char* fichero, const TCabeceraPartida* cabecera);
    void MostrarCabecera(const TCabeceraPartida& cabecera) const;
    void LimpiarPrevia();
    // The selected line: a file shows its preview and its name.
    void Seleccion();
    void DobleClick();
    bool EntrarCarpeta(const char* ruta);
    // "Aceptar", Enter or a save-mode double click: the edit box's name processed.
    void Aceptar();
    void ProcesarRuta(const char* ruta);
    void Grabar(const char* ruta);
    void Cargar(const char* ruta);
    void PedirBorrado();
    void Borrar();
    bool EventoPopup(const TEventoGUI& evento);
    // The edit box's text as a safe name; a refused one opens the error popup and clears the
    // pending bit.
    bool NombreEdicion(char* nombre, size_t tamano);
    bool RutaEdicion(char* ruta, size_t tamano);
    void Rechazar();
    void PonerEdicion(const char* nombre) const;

    CListaFicheros ficheros;
    CListaFicheros carpetas;
    CGrabadorReproductor lectorCabeceras;
    CLectorMiniatura lectorMiniatura;
    CColeccionTexturas imagenes;
    bool imagenesIniciadas = false;
    char carpeta[kLongCarpeta] = "";
    char carpetaAbsoluta[kLongCarpeta] = "";
    char rutaPendiente[kLongRutaPendiente] = "";
    // The picture the preview shows, its key in the collection.
    char imagenPrevia[kLongCarpeta] = "";
    CConfiguracion instantanea;
    uint32_t modo;
};
