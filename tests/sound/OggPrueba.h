#pragma once
// Test-side Ogg Vorbis files: encoded here with libvorbisenc from a tone, with the file offset
// and granule position of every page, so a case can pair a position with a page.
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

namespace prueba {

struct TPaginaOgg {
    uint32_t offset = 0;
    int64_t granulo = -1;
};

// A two-tone signal (a different pitch on each channel) of the given frames.
inline std::string CodificarOgg(int canales, int frecuencia, int frames) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, canales, frecuencia, 0.2f);
    vorbis_comment comentario;
    vorbis_comment_init(&comentario);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block bloque;
    vorbis_block_init(&dsp, &bloque);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);

    std::string fichero;
    ogg_page pagina;
    const auto escribir = [&](int (*sacar)(ogg_stream_state*, ogg_page*)) {
        while (sacar(&stream, &pagina) != 0) {
            fichero.append(reinterpret_cast<const char*>(pagina.header), size_t(pagina.header_len));
            fichero.append(reinterpret_cast<const char*>(pagina.body), size_t(pagina.body_len));
        }
    };
    ogg_packet cabeceras[3];
    vorbis_analysis_headerout(&dsp, &comentario, &cabeceras[0], &cabeceras[1], &cabeceras[2]);
    for (ogg_packet& cabecera : cabeceras) {
        ogg_stream_packetin(&stream, &cabecera);
    }
    escribir(ogg_stream_flush);

    constexpr int kTrozo = 1024;
    for (int hecho = 0, trozo = 1; trozo > 0; hecho += trozo) {
        trozo = std::min(kTrozo, frames - hecho);
        float** buffer = vorbis_analysis_buffer(&dsp, kTrozo);
        for (int f = 0; f < trozo; ++f) {
            for (int c = 0; c < canales; ++c) {
                const double t = double(hecho + f) / frecuencia;
                buffer[c][f] = float(0.5 * std::sin(2 * M_PI * (220.0 + 110.0 * c) * t));
            }
        }
        vorbis_analysis_wrote(&dsp, trozo);  // 0 at the last round ends the stream
        ogg_packet paquete;
        while (vorbis_analysis_blockout(&dsp, &bloque) == 1) {
            vorbis_analysis(&bloque, nullptr);
            vorbis_bitrate_addblock(&bloque);
            while (vorbis_bitrate_flushpacket(&dsp, &paquete) == 1) {
                ogg_stream_packetin(&stream, &paquete);
            }
        }
        // A page per round: short pages give the cases many to pair positions with.
        escribir(ogg_stream_flush);
    }
    escribir(ogg_stream_flush);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&bloque);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comentario);
    vorbis_info_clear(&info);
    return fichero;
}

// Every page of a file, in order.
inline std::vector<TPaginaOgg> PaginasOgg(const std::string& fichero) {
    std::vector<TPaginaOgg> paginas;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(fichero.size()));
    std::copy(fichero.begin(), fichero.end(), buffer);
    ogg_sync_wrote(&sync, long(fichero.size()));
    ogg_page pagina;
    uint32_t offset = 0;
    long avance;
    while ((avance = ogg_sync_pageseek(&sync, &pagina)) != 0) {
        if (avance > 0) {
            paginas.push_back({offset, ogg_page_granulepos(&pagina)});
        }
        offset += uint32_t(std::labs(avance));
    }
    ogg_sync_clear(&sync);
    return paginas;
}

}  // namespace prueba
