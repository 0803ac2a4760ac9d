// libyuv names its FourCC codes as travex's short names do.
#define TRAVEX_NO_SHORT_NAMES
#include "peer_calls.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#if PEER_LIBYUV
#include <libyuv.h>
#endif
#if PEER_SWSCALE
extern "C" {
#include <libswscale/swscale.h>
}
#endif
#if PEER_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#if PEER_ZIMG
#include <zimg.h>
#endif

namespace bench {
namespace {

const Workload& Named(const char* id) {
  for (const Workload& w : kWorkloads) {
    if (std::string(w.name) == id) return w;
  }
  std::fprintf(stderr, "no workload %s\n", id);
  std::abort();
}

// Frames of w, the source noise and the destination noise of another seed
// (compositing reads it).
PeerJob Frames(const Workload& w) { return {Bytes(w.in.Size(), 1), Bytes(w.out.Size(), 2), {}}; }

struct Planes {  // the three planes of a 4:2:0 frame, or the one of a packed one
  size_t offset[3];
  int stride[3];
  int width[3], height[3];
  int count;
};

Planes PlanesOf(const Side& s) {
  Planes p{};
  p.count = s.planar ? 3 : 1;
  p.width[0] = s.width;
  p.height[0] = s.height;
  p.stride[0] = s.width * s.bytes;
  if (s.planar) {
    const int cw = (s.width + 1) / 2, ch = (s.height + 1) / 2;
    for (int i = 1; i < 3; ++i) {
      p.width[i] = p.stride[i] = cw;
      p.height[i] = ch;
    }
    p.offset[1] = static_cast<size_t>(s.width) * s.height;
    p.offset[2] = p.offset[1] + static_cast<size_t>(cw) * ch;
  }
  return p;
}

void Add(std::vector<Peer>& peers, const std::string& name, bool hot,
         std::function<PeerJob()> make) {
  peers.push_back({name, hot, std::move(make)});
}

#if PEER_LIBYUV
void AddLibyuv(std::vector<Peer>& peers, const std::vector<Workload>& series) {
  using libyuv::FilterMode;
  auto argbScale = [&](const Workload& w, const char* method, FilterMode f) {
    Add(peers, std::string(w.name) + "/libyuv_" + method, w.hot, [w, f] {
      PeerJob j = Frames(w);
      j.run = [w, f](const uint8_t* s, uint8_t* d) {
        libyuv::ARGBScale(s, w.in.width * 4, w.in.width, w.in.height, d, w.out.width * 4,
                          w.out.width, w.out.height, f);
      };
      return j;
    });
  };
  auto job = [&](const char* id, const char* method,
                 std::function<void(const Workload&, const uint8_t*, uint8_t*)> fn) {
    const Workload& w = Named(id);
    Add(peers, std::string(id) + "/libyuv" + method, w.hot, [w, fn] {
      PeerJob j = Frames(w);
      j.run = [w, fn](const uint8_t* s, uint8_t* d) { fn(w, s, d); };
      return j;
    });
  };
  argbScale(Named("W1"), "bilinear", libyuv::kFilterBilinear);
  argbScale(Named("W2"), "box", libyuv::kFilterBox);
  argbScale(Named("W2"), "bilinear", libyuv::kFilterBilinear);
  job("W3", "_bilinear", [](const Workload& w, const uint8_t* s, uint8_t* d) {
    const Planes a = PlanesOf(w.in), b = PlanesOf(w.out);
    libyuv::I420Scale(s, a.stride[0], s + a.offset[1], a.stride[1], s + a.offset[2], a.stride[2],
                      a.width[0], a.height[0], d, b.stride[0], d + b.offset[1], b.stride[1],
                      d + b.offset[2], b.stride[2], b.width[0], b.height[0],
                      libyuv::kFilterBilinear);
  });
  // BGR3 -> BGRA, box reduction, BGRA -> YUYV: libyuv has no one call for it.
  {
    const Workload& w = Named("W4");
    Add(peers, "W4/libyuv_box", false, [w] {
      PeerJob j = Frames(w);
      auto wide = std::make_shared<Bytes>(size_t(w.in.width) * w.in.height * 4);
      auto small = std::make_shared<Bytes>(size_t(w.out.width) * w.out.height * 4);
      j.run = [w, wide, small](const uint8_t* s, uint8_t* d) {
        const int sw = w.in.width, sh = w.in.height, dw = w.out.width, dh = w.out.height;
        libyuv::RGB24ToARGB(s, sw * 3, wide->data(), sw * 4, sw, sh);
        libyuv::ARGBScale(wide->data(), sw * 4, sw, sh, small->data(), dw * 4, dw, dh,
                          libyuv::kFilterBox);
        libyuv::ARGBToYUY2(small->data(), dw * 4, d, dw * 2, dw, dh);
      };
      return j;
    });
  }
  job("W5", "", [](const Workload& w, const uint8_t* s, uint8_t* d) {
    libyuv::YUY2ToARGB(s, w.in.width * 2, d, w.out.width * 4, w.in.width, w.in.height);
  });
  job("W6", "", [](const Workload& w, const uint8_t* s, uint8_t* d) {
    libyuv::ARGBToYUY2(s, w.in.width * 4, d, w.out.width * 2, w.in.width, w.in.height);
  });
  job("W7", "_bilinear", [](const Workload& w, const uint8_t* s, uint8_t* d) {
    libyuv::ScalePlane(s, w.in.width, w.in.width, w.in.height, d, w.out.width, w.out.width,
                       w.out.height, libyuv::kFilterBilinear);
  });
  job("W8", "", [](const Workload& w, const uint8_t* s, uint8_t* d) {
    libyuv::ARGBToRGB565(s, w.in.width * 4, d, w.out.width * 2, w.in.width, w.in.height);
  });
  job("W9", "_premultiplied", [](const Workload& w, const uint8_t* s, uint8_t* d) {
    libyuv::ARGBBlend(s, w.in.width * 4, d, w.out.width * 4, d, w.out.width * 4, w.in.width,
                      w.in.height);
  });
  argbScale(Named("W10"), "bilinear", libyuv::kFilterBilinear);
  argbScale(Named("T1"), "bilinear", libyuv::kFilterBilinear);
  for (const Workload& s : series) argbScale(s, "bilinear", libyuv::kFilterBilinear);
}
#endif

#if PEER_SWSCALE
AVPixelFormat SwsFormat(TravexFourCC code) {
  switch (code) {
    case TRAVEX_FOURCC_BGRA:
      return AV_PIX_FMT_BGRA;
    case TRAVEX_FOURCC_BGR3:
      return AV_PIX_FMT_BGR24;
    case TRAVEX_FOURCC_YUYV:
      return AV_PIX_FMT_YUYV422;
    case TRAVEX_FOURCC_GRAY:
      return AV_PIX_FMT_GRAY8;
    case TRAVEX_FOURCC_G565:
      return AV_PIX_FMT_RGB565LE;
    case TRAVEX_FOURCC_I420:
      return AV_PIX_FMT_YUV420P;
    default:
      std::abort();
  }
}

void AddSwscale(std::vector<Peer>& peers, const std::vector<Workload>& series) {
  auto add = [&](const Workload& w, const char* method, int flags) {
    Add(peers, std::string(w.name) + "/swscale" + method, w.hot, [w, flags] {
      PeerJob j = Frames(w);
      std::shared_ptr<SwsContext> ctx(
          sws_getContext(w.in.width, w.in.height, SwsFormat(w.in.code), w.out.width, w.out.height,
                         SwsFormat(w.out.code), flags, nullptr, nullptr, nullptr),
          sws_freeContext);
      if (!ctx) {
        std::fprintf(stderr, "%s: no swscale context\n", w.name);
        std::abort();
      }
      j.run = [w, ctx](const uint8_t* s, uint8_t* d) {
        const Planes a = PlanesOf(w.in), b = PlanesOf(w.out);
        const uint8_t* sp[4] = {};
        uint8_t* dp[4] = {};
        int ss[4] = {}, ds[4] = {};
        for (int i = 0; i < a.count; ++i) {
          sp[i] = s + a.offset[i];
          ss[i] = a.stride[i];
        }
        for (int i = 0; i < b.count; ++i) {
          dp[i] = d + b.offset[i];
          ds[i] = b.stride[i];
        }
        sws_scale(ctx.get(), sp, ss, 0, w.in.height, dp, ds);
      };
      return j;
    });
  };
  const char* kBil = "_bilinear";
  add(Named("W1"), kBil, SWS_BILINEAR);
  add(Named("W2"), "_area", SWS_AREA);
  add(Named("W3"), kBil, SWS_BILINEAR);
  add(Named("W4"), "_area", SWS_AREA);
  add(Named("W5"), "", SWS_BILINEAR);
  add(Named("W6"), "", SWS_BILINEAR);
  add(Named("W7"), kBil, SWS_BILINEAR);
  add(Named("W8"), "", SWS_BILINEAR);
  add(Named("W10"), kBil, SWS_BILINEAR);
  add(Named("T1"), kBil, SWS_BILINEAR);
  add(series[1], kBil, SWS_BILINEAR);
}
#endif

#if PEER_OPENCV
void AddOpencv(std::vector<Peer>& peers) {
  cv::setNumThreads(1);
  if (cv::getNumThreads() != 1) {
    std::fprintf(stderr, "OpenCV keeps %d threads\n", cv::getNumThreads());
    std::abort();
  }
  // Every plane of the frames resized on its own, as OpenCV takes one
  // plane (of 1 to 4 channels) per call.
  auto resize = [&](const char* id, const char* method, int interpolation) {
    const Workload& w = Named(id);
    Add(peers, std::string(id) + "/opencv_" + method, w.hot, [w, interpolation] {
      PeerJob j = Frames(w);
      j.run = [w, interpolation](const uint8_t* s, uint8_t* d) {
        const Planes a = PlanesOf(w.in), b = PlanesOf(w.out);
        const int type = CV_8UC(w.in.bytes);
        for (int i = 0; i < a.count; ++i) {
          const cv::Mat in(a.height[i], a.width[i], type, const_cast<uint8_t*>(s + a.offset[i]),
                           a.stride[i]);
          cv::Mat out(b.height[i], b.width[i], type, d + b.offset[i], b.stride[i]);
          cv::resize(in, out, out.size(), 0, 0, interpolation);
        }
      };
      return j;
    });
  };
  auto convert = [&](const char* id, int code) {
    const Workload& w = Named(id);
    Add(peers, std::string(id) + "/opencv", false, [w, code] {
      PeerJob j = Frames(w);
      j.run = [w, code](const uint8_t* s, uint8_t* d) {
        const cv::Mat in(w.in.height, w.in.width, CV_8UC(w.in.bytes), const_cast<uint8_t*>(s));
        cv::Mat out(w.out.height, w.out.width, CV_8UC(w.out.bytes), d);
        cv::cvtColor(in, out, code);
      };
      return j;
    });
  };
  resize("W1", "linear", cv::INTER_LINEAR);
  resize("W2", "area", cv::INTER_AREA);
  resize("W2", "linear", cv::INTER_LINEAR);
  resize("W3", "linear", cv::INTER_LINEAR);
  convert("W5", cv::COLOR_YUV2BGRA_YUY2);
  resize("W7", "linear", cv::INTER_LINEAR);
  convert("W8", cv::COLOR_BGRA2BGR565);
  resize("W10", "linear", cv::INTER_LINEAR);
  resize("T1", "linear", cv::INTER_LINEAR);
}
#endif

#if PEER_ZIMG
// zimg takes planar frames only: the grey and the 4:2:0 workloads.
void AddZimg(std::vector<Peer>& peers) {
  auto add = [&](const char* id) {
    const Workload& w = Named(id);
    Add(peers, std::string(id) + "/zimg_bilinear", w.hot, [w] {
      PeerJob j = Frames(w);
      auto format = [](const Side& side) {
        zimg_image_format f;
        zimg_image_format_default(&f, ZIMG_API_VERSION);
        f.width = side.width;
        f.height = side.height;
        f.pixel_type = ZIMG_PIXEL_BYTE;
        f.color_family = side.planar ? ZIMG_COLOR_YUV : ZIMG_COLOR_GREY;
        f.matrix_coefficients = side.planar ? ZIMG_MATRIX_BT470_BG : ZIMG_MATRIX_UNSPECIFIED;
        f.pixel_range = ZIMG_RANGE_LIMITED;
        f.subsample_w = f.subsample_h = side.planar ? 1 : 0;
        return f;
      };
      const zimg_image_format in = format(w.in), out = format(w.out);
      zimg_graph_builder_params params;
      zimg_graph_builder_params_default(&params, ZIMG_API_VERSION);
      params.resample_filter = ZIMG_RESIZE_BILINEAR;
      params.resample_filter_uv = ZIMG_RESIZE_BILINEAR;
      std::shared_ptr<zimg_filter_graph> graph(zimg_filter_graph_build(&in, &out, &params),
                                               zimg_filter_graph_free);
      size_t tmpSize = 0;
      if (!graph || zimg_filter_graph_get_tmp_size(graph.get(), &tmpSize)) {
        char message[256];
        zimg_get_last_error(message, sizeof message);
        std::fprintf(stderr, "%s: zimg: %s\n", w.name, message);
        std::abort();
      }
      auto tmp = std::make_shared<Bytes>(tmpSize);
      j.run = [w, graph, tmp](const uint8_t* s, uint8_t* d) {
        const Planes a = PlanesOf(w.in), b = PlanesOf(w.out);
        zimg_image_buffer_const sb{};
        zimg_image_buffer db{};
        sb.version = db.version = ZIMG_API_VERSION;
        for (int i = 0; i < a.count; ++i) {
          sb.plane[i] = {s + a.offset[i], a.stride[i], ZIMG_BUFFER_MAX};
          db.plane[i] = {d + b.offset[i], b.stride[i], ZIMG_BUFFER_MAX};
        }
        zimg_filter_graph_process(graph.get(), &sb, &db, tmp->data(), nullptr, nullptr, nullptr,
                                  nullptr);
      };
      return j;
    });
  };
  add("W3");
  add("W7");
}
#endif

}  // namespace

std::vector<Peer> Peers() {
  std::vector<Peer> peers;
  std::vector<Workload> series;
  for (const SeriesSize& s : kSeries) {
    series.push_back({s.name, Bgra(s.width, s.height), Bgra(s.width / 2, s.height / 2), 0,
                      TRAVEX_FILTER_LINEAR, false});
  }
#if PEER_LIBYUV
  AddLibyuv(peers, series);
#endif
#if PEER_SWSCALE
  AddSwscale(peers, series);
#endif
#if PEER_OPENCV
  AddOpencv(peers);
#endif
#if PEER_ZIMG
  AddZimg(peers);
#endif
  (void)series;
  return peers;
}

}  // namespace bench
