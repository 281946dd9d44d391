/*
 * Loads the data behind each kind of cached GUI resource and, for styles, gives back what they
 * borrowed. Simple kinds turn their name into a path with Ruta and pass it to their own loader. A
 * style instead asks the manager for its fonts, pictures, textures and animated bitmaps, so
 * loading one can load others. Each reference it takes there must be returned by Liberar or
 * PonerImagen.
 */
#include "gui/RecursoGUI.h"

#include <strings.h>

#include <cstring>
#include <utility>

#include "engine3d/effects/TablaCTG.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/LectorGUI.h"
#include "render/textures/CreadorTexturas.h"
#include "render/textures/GestorTexturas.h"

namespace {

// A file named "*.ctg", in any letter case.
bool EsTablaCTG(const char* ruta) {
    constexpr const char* kExtension = ".CTG";
    const size_t largo = std::strlen(ruta);
    // The length test comes first, so the pointer never falls before the start of a short path.
    return largo >= 4 && strncasecmp(ruta + largo - 4, kExtension, 4) == 0;
}

}  // namespace

CRecursoGUI::CRecursoGUI(CGestorRecursosGUI* gestor, const char* nombreDado) : gestor(gestor) {
    CopiarTextoCortado(nombre, sizeof nombre, nombreDado != nullptr ? nombreDado : "");
    // Done on the entry's own copy, so names that differ only in letter case end up alike.
    MayusculasEspanol(nombre);
}

// salida must have room for kTamNombreRecursoGUI characters. Without a reader, or when its
// operation returns false, the upper-cased name serves as the path.
void CRecursoGUI::Ruta(TRuta ruta, char* salida) const {
    const CLectorGUI* lector = gestor->DarLector();
    if (lector == nullptr || !(lector->*ruta)(salida, nombre, kTamNombreRecursoGUI)) {
        CopiarTextoCortado(salida, kTamNombreRecursoGUI, nombre);
    }
}

int32_t CRecursoFuente::Cargar() {
    char ruta[kTamNombreRecursoGUI];
    Ruta(&CLectorGUI::RutaFuente, ruta);
    return fuente.Cargar(ruta, true, gestor->DarRenderDevice(), gestor->DarDirectDraw());
}

int32_t CRecursoImagen::Cargar() {
    char ruta[kTamNombreRecursoGUI];
    Ruta(&CLectorGUI::RutaImagen, ruta);
    // The category is state of the shared texture manager, so it is set right before the load it
    // is meant for.
    DarGestorTexturas()->PonerCategoria(TEXTURA_GUI_IMG);
    return imagen.Init(ruta, gestor->DarCreadorListo(), gestor->DarLectorImagenes(), flags);
}

int32_t CRecursoTextura::Cargar() {
    CCreadorTexturas* creador = gestor->DarCreadorListo();
    if (creador == nullptr) {
        return 0;  // the restore of the device loads it
    }
    char ruta[kTamNombreRecursoGUI];
    Ruta(&CLectorGUI::RutaTextura, ruta);
    DarGestorTexturas()->PonerCategoria(TEXTURA_GUI_TEXT);
    return creador->CargarTexturaDeFichero(ruta, gestor->DarLectorImagenes(), true, false, 0,
                                           &textura);
}

// A ".CTG" table carries an animated picture as frame duration (w), frame count (a), width (b)
// and height (c), then the frames' DXT3 blocks; any other file is read as one itself.
int32_t CRecursoBitmapAnimado::Cargar() {
    char ruta[kTamNombreRecursoGUI];
    Ruta(&CLectorGUI::RutaBitmapAnimado, ruta);
    if (!EsTablaCTG(ruta)) {
        return bitmap.Cargar(ruta);
    }
    CTablaCTG tabla;
    if (tabla.Cargar(ruta) != 0) {
        // A failed reload must not leave earlier frames behind, so the bitmap is ended before
        // reporting the error.
        bitmap.End();
        return 1;
    }
    TSecuenciaDXT secuencia;
    secuencia.duracionFrame = tabla.DarW();
    secuencia.numFrames = tabla.DarA();
    secuencia.ancho = tabla.DarB();
    secuencia.alto = tabla.DarC();
    secuencia.datos = tabla.DarDatos();
    return bitmap.Tomar(std::move(secuencia), ruta);
}

int32_t CRecursoEstilo::Cargar() {
    TDescEstiloGUI desc;
    const CLectorGUI* lector = gestor->DarLector();
    if (lector == nullptr || lector->DarDescEstilo(&desc, nombre) != 0) {
        return 0;  // an empty style: no colours, no resources
    }
    // Copies just the plain values, the base part of the style. They go first because the flag
    // test for the picture below reads them.
    static_cast<TValoresEstiloGUI&>(estilo) = desc.valores;
    estilo.fuente = gestor->DarFuente(desc.fuente);
    estilo.imagen = gestor->DarImagen(desc.imagen, estilo.TieneFlags(F_ALPHABLENDIMG));
    // Marks the picture as a counted reference, so PonerImagen gives it back when it is replaced
    // or freed.
    imagenPropia = true;
    estilo.textura = gestor->DarTextura(desc.textura);
    estilo.fuenteTooltip = gestor->DarFuente(desc.fuenteTooltip);
    estilo.bitmapAnimado = gestor->DarBitmapAnimado(desc.bitmapAnimado);
    CopiarTextoCortado(estilo.estiloComplementario, sizeof estilo.estiloComplementario,
                       desc.estiloComplementario != nullptr ? desc.estiloComplementario : "");
    return 0;
}

void CRecursoEstilo::Liberar() {
    PonerImagen(nullptr, false);
    gestor->LiberarFuente(estilo.fuente);
    gestor->LiberarTextura(estilo.textura);
    gestor->LiberarFuente(estilo.fuenteTooltip);
    gestor->LiberarBitmapAnimado(estilo.bitmapAnimado);
    // Resetting the style drops the pointers just given back, so the destructor's own call to
    // Liberar does not return them twice.
    estilo = CEstiloGUI();
}

void CRecursoEstilo::PonerImagen(CImagen* imagen, bool propia) {
    // A picture from a caller's collection is only forgotten, since the manager holds no count for
    // it.
    if (imagenPropia) {
        gestor->LiberarImagen(estilo.imagen);
    }
    estilo.imagen = imagen;
    imagenPropia = propia;
}
