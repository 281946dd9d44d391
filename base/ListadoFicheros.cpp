/*
 * Fills listings from a disk search followed by the open archives, and offers whole-file
 * operations, series numbering and path cutting on top. Functions that look up a caller's name on
 * disk turn it absolute with RutaBajoRaiz and give up when that refuses it; source contents are
 * read through LeerEntero, which hands the name to AbrirFichero as given. The series functions
 * build on the listings: SiguienteNombreNumerado asks DarNumeroMasReciente, which uses
 * BuscarFicheros and DarFechaModificacion. The nodes hold bare pointers, so emptying a list
 * without LiberarListaFicheros loses the names unless another holder has them, as OrdenarPorFecha
 * does.
 */
#include "base/ListadoFicheros.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/Fichero.h"
#include "base/GestorMemoria.h"
#include "base/PatronNombre.h"
#include "base/SistemaFicheros.h"
#include "base/Texto.h"
#include "platform/Fs.h"
#include "zipdll/Unzip.h"

namespace {

// The largest file CopiarFichero copies in its one block.
constexpr int64_t kMayorCopia = int64_t(1) << 30;

bool EsSeparador(char c) {
    return c == '\\' || c == '/';
}

// Where the file-name part begins: after the last separator.
size_t InicioNombre(std::string_view ruta) {
    size_t separador = ruta.find_last_of("\\/");
    return separador == std::string_view::npos ? 0 : separador + 1;
}

// The last dot of the file-name part; npos when it has none.
size_t PuntoExtension(std::string_view ruta) {
    // A dot that lies before the file name belongs to a folder: in "v1.2\leeme" the dot is at 2
    // and the name starts at 5, so there is no extension.
    size_t punto = ruta.find_last_of('.');
    return punto == std::string_view::npos || punto < InicioNombre(ruta) ? std::string_view::npos
                                                                          : punto;
}

// Stores a private copy of the name, terminator included. The list owns the copy only once its
// node exists, so it is freed here when the append fails.
bool AnyadirNombre(CListaFicheros& lista, const std::string& nombre) {
    char* copia = static_cast<char*>(Reservar(nombre.size() + 1));
    if (!copia) {
        return false;
    }
    memcpy(copia, nombre.c_str(), nombre.size() + 1);
    if (!lista.Anyadir(copia)) {
        Liberar(copia);
        return false;
    }
    return true;
}

// The entries of every archive in a root-relative folder whose names match a pattern.
void AnyadirDeArchivos(std::string_view relativo, const std::string& carpeta,
                       CListaFicheros& lista) {
    size_t inicio = InicioNombre(relativo);
    // The folder keeps its closing separator: "Perfiles\*.usr" is split into "Perfiles\" for the
    // archive search and "*.usr" for the pattern. Results get the prefix in carpeta instead, which
    // is the folder as the caller is to see it.
    std::string dentro(relativo.substr(0, inicio));
    CPatronNombre patron;
    patron.Init(std::string(relativo.substr(inicio)).c_str(), false);
    CIteradorLista<zipdll::Archive*> it(&DarArchivos());
    for (; !it.Terminado(); it.Siguiente()) {
        zipdll::Archive* archivo = it.DarElemento();
        char nombre[zipdll::kNameSize];
        for (bool hay = archivo->FindFirst(nombre, sizeof nombre, dentro.c_str(), 0); hay;
             hay = archivo->FindNext(nombre, sizeof nombre, dentro.c_str(), 0)) {
            if (patron.Coincide(nombre)) {
                AnyadirNombre(lista, carpeta + nombre);
            }
        }
    }
}

struct TFechado {
    char* nombre;
    time_t fecha;
};

// Reads a whole file, or nothing when it cannot be opened or is too large.
std::unique_ptr<char[]> LeerEntero(const char* nombre, int64_t& tamano) {
    CFichero* fichero = AbrirFichero(nombre, FICHERO_LECTURA_BINARIA);
    tamano = fichero ? fichero->DarTamano() : -1;
    std::unique_ptr<char[]> datos;
    if (tamano >= 0 && tamano <= kMayorCopia) {
        datos.reset(new (std::nothrow) char[size_t(tamano) + 1]);
        if (datos && fichero->Leer(datos.get(), 1, size_t(tamano)) != size_t(tamano)) {
            datos.reset();
        }
    }
    CerrarFichero(fichero);
    return datos;
}

}  // namespace

int BuscarFicheros(const char* patron, CListaFicheros& lista) {
    // Init drops the nodes but not the names, so the caller must have released an earlier listing.
    // It also zeroes the walk counter, so no iterator may be bound to the list at this point.
    lista.Init();
    char absoluto[kTamRuta];
    if (RutaBajoRaiz(patron, absoluto, sizeof absoluto) != 0) {
        return 1;
    }
    const char* relativo = QuitarPrefijoRaiz(absoluto);
    // With the root "C:\Juego", the pattern "C:\Juego\Perfiles\*.usr" is treated as
    // "Perfiles\*.usr", so its results start with "Perfiles\". A relative pattern keeps the
    // caller's own spelling.
    std::string_view escrito = EsRutaAbsoluta(patron) && relativo ? relativo : patron;
    std::string carpeta(escrito.substr(0, InicioNombre(escrito)));
    std::vector<plat::FileInfo> encontrados;
    // The result is not checked because a folder may exist only inside an archive; the archive
    // search below runs whatever the disk gives.
    plat::FindFiles(absoluto, encontrados);
    for (const plat::FileInfo& entrada : encontrados) {
        AnyadirNombre(lista, carpeta + entrada.name);
    }
    if (relativo) {
        AnyadirDeArchivos(relativo, carpeta, lista);
    }
    return 0;
}

void LiberarListaFicheros(CListaFicheros& lista) {
    CIteradorLista<char*> it(&lista);
    for (; !it.Terminado(); it.Siguiente()) {
        // From here until Vaciar the nodes point to freed names, so nothing may read the items in
        // between.
        Liberar(it.DarElemento());
    }
    it.End();
    lista.Vaciar();
}

void ListarDirectorios(const char* directorio, CListaFicheros& lista) {
    lista.Init();
    char absoluto[kTamRuta];
    bool esRaiz = !directorio || !*directorio;
    if (!esRaiz && RutaBajoRaiz(directorio, absoluto, sizeof absoluto) != 0) {
        return;
    }
    std::string carpeta = esRaiz ? DarRaizDatos() : absoluto;
    if (carpeta.empty()) {
        return;
    }
    if (!EsSeparador(carpeta.back())) {
        carpeta += '\\';
    }
    std::vector<plat::FileInfo> encontrados;
    if (plat::FindFiles(carpeta + "*.*", encontrados) != plat::kFsOk) {
        return;
    }
    // Added only after the search has succeeded, so a folder that cannot be searched leaves the
    // list empty.
    AnyadirNombre(lista, carpeta + "..");
    for (const plat::FileInfo& entrada : encontrados) {
        if (entrada.folder) {
            AnyadirNombre(lista, carpeta + entrada.name);
        }
    }
}

int ContarFicheros(const char* patron, const char* directorio) {
    // The two parts are joined with nothing between them, so directorio must bring its own closing
    // separator: "Perfiles" and "*.usr" would search for "Perfiles*.usr".
    const std::string nombre = std::string(directorio ? directorio : "") + (patron ? patron : "");
    char absoluto[kTamRuta];
    if (RutaBajoRaiz(nombre.c_str(), absoluto, sizeof absoluto) != 0) {
        return 0;
    }
    std::vector<plat::FileInfo> encontrados;
    plat::FindFiles(absoluto, encontrados);
    return int(encontrados.size());
}

bool EsDirectorio(const char* ruta) {
    char absoluto[kTamRuta];
    return RutaBajoRaiz(ruta, absoluto, sizeof absoluto) == 0 && plat::IsFolder(absoluto);
}

// A null fecha only asks whether the time can be read. On failure the output is left alone, and
// OrdenarPorFecha relies on that for its starting 0.
bool DarFechaModificacion(const char* ruta, time_t* fecha) {
    char absoluto[kTamRuta];
    plat::FileInfo info;
    if (RutaBajoRaiz(ruta, absoluto, sizeof absoluto) != 0 ||
        plat::Stat(absoluto, info) != plat::kFsOk) {
        return false;
    }
    if (fecha) {
        *fecha = time_t(info.modified);
    }
    return true;
}

// Insertion sort through a vector that takes over the name pointers while the list is rebuilt; no
// text is copied. Newest first, the times 10, 30, 30, 20 grow as 10; 30, 10; 30, 30, 10; and
// finally 30, 30, 20, 10.
void OrdenarPorFecha(CListaFicheros& lista, bool masAntiguoPrimero) {
    std::vector<TFechado> ordenados;
    CIteradorLista<char*> it(&lista);
    for (; !it.Terminado(); it.Siguiente()) {
        TFechado nuevo{it.DarElemento(), 0};
        bool conFecha = DarFechaModificacion(nuevo.nombre, &nuevo.fecha);
        // A first name without a readable time stays with time 0, as if it were very old. Later
        // ones are freed here, and their nodes go with Vaciar below.
        if (!conFecha && !ordenados.empty()) {
            Liberar(nuevo.nombre);
            continue;
        }
        // Before the first placed name that is older (newer with the flag): equal times keep
        // their listing order.
        auto sitio = std::find_if(ordenados.begin(), ordenados.end(), [&](const TFechado& f) {
            return masAntiguoPrimero ? f.fecha > nuevo.fecha : f.fecha < nuevo.fecha;
        });
        ordenados.insert(ordenados.empty() ? ordenados.end() : sitio, nuevo);
    }
    it.End();
    lista.Vaciar();
    for (const TFechado& f : ordenados) {
        if (!lista.Anyadir(f.nombre)) {
            // A name that finds no node has no other owner left, so it is freed.
            Liberar(f.nombre);
        }
    }
}

bool CopiarFichero(const char* origen, const char* destino, bool soloSiFalta) {
    char absoluto[kTamRuta];
    if (RutaBajoRaiz(destino, absoluto, sizeof absoluto) != 0 ||
        (soloSiFalta && plat::Exists(absoluto))) {
        return false;
    }
    int64_t tamano = 0;
    // The source is read whole before the target is opened, so an unreadable source leaves an
    // existing target untouched.
    std::unique_ptr<char[]> datos = LeerEntero(origen, tamano);
    if (!datos) {
        return false;
    }
    CFichero* salida = AbrirFichero(absoluto, FICHERO_ESCRITURA_BINARIA);
    if (!salida) {
        return false;
    }
    // The data goes out as a single item, so success is a count of 1. An empty source has nothing
    // to write and succeeds once the target is open.
    bool escrito = tamano == 0 || salida->Escribir(datos.get(), size_t(tamano), 1) == 1;
    CerrarFichero(salida);
    return escrito;
}

bool FicherosDistintos(const char* a, const char* b) {
    int64_t tamanoA = 0, tamanoB = 0;
    std::unique_ptr<char[]> datosA = LeerEntero(a, tamanoA);
    std::unique_ptr<char[]> datosB = datosA ? LeerEntero(b, tamanoB) : nullptr;
    // The order matters: memcmp runs only when both blocks exist and the sizes match, so it stays
    // within both.
    return !datosA || !datosB || tamanoA != tamanoB ||
           memcmp(datosA.get(), datosB.get(), size_t(tamanoA)) != 0;
}

int CrearDirectorio(const char* nombre) {
    char absoluto[kTamRuta];
    // Absolute names are refused outright, even those under the data root.
    if (!nombre || EsRutaAbsoluta(nombre) || RutaBajoRaiz(nombre, absoluto, sizeof absoluto) != 0) {
        return 1;
    }
    return plat::CreateFolder(absoluto) == plat::kFsOk ? 0 : 1;
}

int BorrarFichero(const char* nombre) {
    char absoluto[kTamRuta];
    if (RutaBajoRaiz(nombre, absoluto, sizeof absoluto) != 0) {
        return 1;
    }
    return plat::RemoveFile(absoluto) == plat::kFsOk ? 0 : 1;
}

int DarNumeroMasReciente(const char* ruta) {
    if (!ruta) {
        return -1;
    }
    std::string_view texto = ruta;
    size_t punto = PuntoExtension(texto);
    std::string raiz(texto.substr(0, punto)), extension;
    if (punto != std::string_view::npos) {
        extension = texto.substr(punto);
    }
    // Measured within the file name because the listing may return a different folder part than
    // ruta has. For "Capturas\Foto.tga" it is 4, so in "Capturas\Foto7.tga" reading starts at the
    // 7.
    size_t largoRaiz = raiz.size() - InicioNombre(raiz);
    CListaFicheros lista;
    if (BuscarFicheros((raiz + "*" + extension).c_str(), lista) != 0) {
        return -1;
    }
    int numero = -1;
    time_t masReciente = 0;
    CIteradorLista<char*> it(&lista);
    for (; !it.Terminado(); it.Siguiente()) {
        const char* nombre = it.DarElemento();
        int leido = 0;
        time_t fecha = 0;
        // The first dated member with a number is taken, then only strictly newer ones, so on
        // equal times the earlier listed wins. Names without a readable time or a number after the
        // stem are passed over.
        if (DarFechaModificacion(nombre, &fecha) && (numero < 0 || fecha > masReciente) &&
            sscanf(nombre + InicioNombre(nombre) + largoRaiz, "%d", &leido) == 1) {
            numero = leido;
            masReciente = fecha;
        }
    }
    it.End();
    LiberarListaFicheros(lista);
    return numero;
}

void SiguienteNombreNumerado(const char* ruta, char* salida, size_t tamano) {
    if (!ruta) {
        CopiarTextoCortado(salida, tamano, "");
        return;
    }
    int reciente = DarNumeroMasReciente(ruta);
    // The number must stay a single digit, as it is added as one character below: 3 gives 4, while
    // 9, anything larger and -1 give 0.
    int siguiente = reciente >= 0 && reciente < 9 ? reciente + 1 : 0;
    std::string_view texto = ruta;
    // Without an extension this turns npos into the length, so the digit goes at the end and the
    // second substr is empty instead of throwing.
    size_t punto = std::min(PuntoExtension(texto), texto.size());
    std::string nombre = std::string(texto.substr(0, punto)) + char('0' + siguiente) +
                         std::string(texto.substr(punto));
    CopiarTextoCortado(salida, tamano, nombre);
}

void NombreSiguiente(const char* ruta, char* salida, size_t tamano) {
    SiguienteNombreNumerado(ruta, salida, tamano);
}

int DarNombreSinRuta(const char* ruta, char* salida, size_t tamano) {
    std::string_view texto = ruta ? ruta : "";
    size_t inicio = InicioNombre(texto);
    CopiarTextoCortado(salida, tamano, texto.substr(inicio));
    // Counts the terminator and ignores any cut: "a\b.txt" gives 7 - 2 + 1 = 6 even when salida is
    // smaller.
    return inicio == 0 ? 0 : int(texto.size() - inicio + 1);
}

// Returns a pointer into ruta itself, so it lasts only as long as the caller's string.
const char* DarNombreFichero(const char* ruta) {
    if (!ruta) {
        return nullptr;
    }
    const char* nombre = ruta;
    for (const char* c = ruta; *c; ++c) {
        if (EsSeparador(*c) && c[1]) {
            nombre = c + 1;
        }
    }
    return nombre;
}

void DarRuta(const char* ruta, char* salida, size_t tamano) {
    std::string_view texto = ruta ? ruta : "";
    CopiarTextoCortado(salida, tamano, texto.substr(0, InicioNombre(texto)));
}

void DarExtensionFichero(const char* ruta, char* salida, size_t tamano) {
    std::string_view texto = ruta ? ruta : "";
    size_t punto = PuntoExtension(texto);
    CopiarTextoCortado(salida, tamano,
                       punto == std::string_view::npos ? "" : texto.substr(punto + 1));
}

void CompletarRuta(char* salida, size_t tamano, const char* ruta) {
    std::string texto = ruta ? ruta : "";
    // A path with a colon anywhere is also left as it is, even if EsRutaAbsoluta does not accept
    // it.
    if (!EsRutaAbsoluta(ruta) && texto.find(':') == std::string::npos) {
        texto = std::string(DarRaizDatos()) + "\\" + texto;
    }
    CopiarTextoCortado(salida, tamano, texto);
}

// With the root "C:\Juegos\Demo", the path "C:\Juegos\Otro\a.txt" fails at length 14 and matches
// at 9, "C:\Juegos". One separator of the root is left with text after it, giving one "..\", and
// the rest from position 10 makes "..\Otro\a.txt".
bool RutaRelativa(char* salida, size_t tamano, const char* ruta) {
    std::string_view texto = ruta ? ruta : "";
    std::string_view raiz = DarRaizDatos();
    if (EsRutaAbsoluta(ruta) && !raiz.empty()) {
        // Leading parts of the root, longest first: the whole root, then cut at each separator.
        for (size_t largo = raiz.size() + 1; largo-- > 0;) {
            if (largo < raiz.size() && !EsSeparador(raiz[largo])) {
                continue;
            }
            if (EmpiezaPorCarpeta(ruta, raiz.data(), largo)) {
                std::string relativa;
                for (size_t i = largo; i < raiz.size(); ++i) {
                    // A separator that closes the root has no level after it, so it adds no "..\".
                    if (EsSeparador(raiz[i]) && i + 1 < raiz.size()) {
                        relativa += "..\\";
                    }
                }
                CopiarTextoCortado(salida, tamano, relativa + std::string(texto.substr(largo + 1)));
                return true;
            }
        }
    }
    CopiarTextoCortado(salida, tamano, texto);
    return false;
}

// The caller's buffer must hold kTamFechaTexto characters: 24 of text, the line feed and the
// terminator. The names come from fixed English tables, whatever the locale. A time that cannot be
// converted gives an empty text.
void FormatearFecha(time_t fecha, char* salida) {
    static const char* const dias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    struct tm t {};
    if (!salida) {
        return;
    }
    if (!localtime_r(&fecha, &t)) {
        salida[0] = '\0';
        return;
    }
    char texto[64];
    snprintf(texto, sizeof texto, "%s %s %02d %02d:%02d:%02d %04d\n", dias[t.tm_wday % 7],
             meses[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
    // A year of more than four digits makes the text too long, and the cut then drops the line
    // feed first.
    CopiarTextoCortado(salida, kTamFechaTexto, texto);
}
